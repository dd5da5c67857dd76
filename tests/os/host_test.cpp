#include "os/host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <cstdlib>
#endif

namespace kf {
namespace {

// Both platforms split GBK the same way: ASCII bytes alone, a lead byte with
// its trail byte, and a mark for a byte that starts no character.
TEST(CodePage, GbkSplitsIntoCharactersWithTheirBytes) {
    const struct {
        std::string gbk;
        std::vector<CodePageChar> characters;
    } cases[] = {
        {"", {}},
        {"aZ\n", {{'a', 1}, {'Z', 1}, {'\n', 1}}},
        {"\xb4\xe4\xc4\xf1", {{U'翠', 2}, {U'鸟', 2}}},
        {"\x88\x44"
         "D",
         {{U'圖', 2}, {'D', 1}}},
        {"\xa1\xa4\xa1\xa1", {{U'·', 2}, {U'\u3000', 2}}},
        {"\x1b\x7f", {{0x1b, 1}, {0x7f, 1}}},
        {"\xff"
         "a",
         {{replacement_mark, 1}, {'a', 1}}},
        {"\x81", {{replacement_mark, 1}}},               // cut off at the end
        {"\x81\n", {{replacement_mark, 1}, {'\n', 1}}},  // no trail byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_code_page(c.gbk), c.characters) << ::testing::PrintToString(c.gbk);
    }
}

TEST(CodePage, TheProgramFileIsThisTestProgram) {
    const std::filesystem::path program = program_file();
    ASSERT_FALSE(program.empty());
    EXPECT_NE(program.filename().string().find("kf_tests"), std::string::npos) << program;
}

#ifndef _WIN32
// Where the system cannot name the program file, the name it was started by
// is looked up as a shell does: a name with a slash from the current folder,
// a bare name through PATH, the first executable file, links resolved.
TEST(ProgramFile, TheStartedNameIsFoundAsTheShellFindsIt) {
    namespace fs = std::filesystem;
    const fs::path top =
        fs::canonical(fs::temp_directory_path()) /
        ("kf-program-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(top);
    const auto program = [](const fs::path& file, fs::perms permissions) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "#!/bin/sh\n";
        fs::permissions(file, permissions);
    };
    program(top / "bin" / "kingfisher", fs::perms::owner_all);
    program(top / "bin" / "plain", fs::perms::owner_read | fs::perms::owner_write);
    program(top / "later" / "plain", fs::perms::owner_all);
    fs::create_directories(top / "folder" / "kingfisher");
    fs::create_directories(top / "links");
    fs::create_symlink(top / "bin" / "kingfisher", top / "links" / "kf");

    const std::string bin = (top / "bin").string();
    const std::string later = (top / "later").string();
    const std::string folder = (top / "folder").string();
    const struct {
        std::string argument;
        std::string path_variable;
        fs::path started_in;
        fs::path found;
    } cases[] = {
        {"kingfisher", "/no/such:" + bin, "/", top / "bin" / "kingfisher"},
        {"kingfisher", folder + ":" + bin, "/", top / "bin" / "kingfisher"},  // a folder
        {"plain", bin + ":" + later, "/", top / "later" / "plain"},           // not executable
        {"bin/kingfisher", "", top, top / "bin" / "kingfisher"},
        {"./kingfisher", bin, top, ""},
        {"kingfisher", ":/no/such", top / "bin", top / "bin" / "kingfisher"},  // empty entry
        {"kf", "links", top, top / "bin" / "kingfisher"},  // relative entry, a link
        {"missing", bin, "/", ""},
        {"", bin, "/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument + " in " + c.path_variable);
        EXPECT_EQ(program_from_argument(c.argument, c.path_variable.c_str(), c.started_in),
                  c.found);
    }
    EXPECT_EQ(program_from_argument("kingfisher", nullptr, top / "bin"), fs::path());
    fs::remove_all(top);
}
#endif

}  // namespace
}  // namespace kf
