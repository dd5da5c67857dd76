#include "os/host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace kf
