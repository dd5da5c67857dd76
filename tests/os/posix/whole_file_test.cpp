/*
 * Checks on a real POSIX file system how output() puts a save in place: the result is a regular
 * file holding the code, links in the way are not followed, and stale temporary files go while
 * similar names stay. The tests mix relative paths with calls on `folder`, so they count on the
 * fresh folder being the working folder.
 */
#include "os/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/savecode.h"
#include "support/fresh_folder.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

class SaveFileOnPosix : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories("file");
        folder.write("outside.txt", "not the game's");
    }
    // symlink_status looks at the name itself. is_regular_file on the bare path would follow a
    // link and accept one that leads to a regular file.
    bool is_plain_save(const std::string& code) const {
        return fs::is_regular_file(fs::symlink_status("file/userdata.txt")) &&
               folder.read("file/userdata.txt") == code;
    }
    test::FreshFolder folder;
};

TEST_F(SaveFileOnPosix, LinksAtTheTemporaryNameOrTheSaveItselfAreNeverWrittenThrough) {
    fs::create_symlink(folder.path() / "outside.txt", "file/userdata.txt.tmp");
    ASSERT_TRUE(output("Zg73a"));
    EXPECT_EQ(folder.read("outside.txt"), "not the game's");
    EXPECT_TRUE(is_plain_save("Zg73a"));

    // create_symlink fails on a name that exists, so the save from the first half has to go before
    // a link can take its place.
    fs::remove("file/userdata.txt");
    fs::create_symlink(folder.path() / "outside.txt", "file/userdata.txt");
    ASSERT_TRUE(output("Ec000"));
    EXPECT_EQ(folder.read("outside.txt"), "not the game's");
    EXPECT_TRUE(is_plain_save("Ec000"));
}

// Only a temporary file of the writer's own name that no write can still be
// using goes; the player's files beside the save stay, however old.
TEST_F(SaveFileOnPosix, TheCleanupRemovesOnlyStaleFilesOfTheWritersOwnNames) {
    // A file is removed only if it is old and its name ends in digits, a dash and digits: "123-4"
    // fits, while "123-", "-4", "12a-4" and "123-4.bak" each break the pattern in one spot.
    const struct {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {"userdata.txt.tmp.123-4", true, true},
        {"userdata.txt.tmp.123-5", false, false},  // being written now
        {"userdata.txt.tmpl", true, false},
        {"userdata.txt.tmp-backup", true, false},
        {"userdata.txt.tmp", true, false},
        {"userdata.txt.tmp.", true, false},
        {"userdata.txt.tmp.123-", true, false},
        {"userdata.txt.tmp.-4", true, false},
        {"userdata.txt.tmp.12a-4", true, false},
        {"userdata.txt.tmp.123-4.bak", true, false},
        {"other.txt.tmp.123-4", true, false},
    };
    for (const auto& c : cases) {
        const fs::path path = fs::path("file") / c.name;
        folder.write(path.string(), "a file");
        if (c.old) {
            // The time is set after the write, which would otherwise make the file new again.
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(48));
        }
    }
    // One save does the cleanup for all the files above, so they must all exist before it.
    ASSERT_TRUE(output("Ec000"));
    EXPECT_TRUE(is_plain_save("Ec000"));
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(fs::path("file") / c.name), !c.removed) << c.name;
    }
}

}  // namespace
}  // namespace kf
