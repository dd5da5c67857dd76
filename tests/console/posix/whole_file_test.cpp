/*
 * Runs output() in a fresh folder and looks at what is left on disk. Each save must end as a plain
 * file that holds just the code, even where a link stood at its name or at the temporary one. The
 * folder's own reads and the bare relative paths name the same files.
 */
#include "console/whole_file.h"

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
    bool is_plain_save(const std::string& code) const {
        // symlink_status doesn't follow links, so a link to a file with the right text still
        // fails.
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

    // The first save left a file here, and create_symlink fails on a name already taken.
    fs::remove("file/userdata.txt");
    fs::create_symlink(folder.path() / "outside.txt", "file/userdata.txt");
    ASSERT_TRUE(output("Ec000"));
    EXPECT_EQ(folder.read("outside.txt"), "not the game's");
    EXPECT_TRUE(is_plain_save("Ec000"));
}

TEST_F(SaveFileOnPosix, AStaleTemporaryFileGoesAndOneStillBeingWrittenStays) {
    folder.write("file/userdata.txt.tmp", "left by a kill");
    // Two hours back makes this one stale, while the file below keeps its fresh time.
    fs::last_write_time("file/userdata.txt.tmp",
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
    folder.write("file/userdata.txt.tmp.other-game", "being written now");
    ASSERT_TRUE(output("Ec000"));
    EXPECT_TRUE(is_plain_save("Ec000"));
    EXPECT_FALSE(fs::exists("file/userdata.txt.tmp"));
    EXPECT_EQ(folder.read("file/userdata.txt.tmp.other-game"), "being written now");
}

}  // namespace
}  // namespace kf
