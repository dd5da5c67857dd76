/*
 * Checks the save code in both directions and the file that holds it. The tests encode a state
 * with out, load codes into the globals coin, cs, ac and shop with load_save_code, decode them
 * without touching globals with decode_save_code, and write them with output. Bad flag positions
 * only warn, while a bad level position ends the game through GameEnd. The globals outlast a test,
 * so those that depend on them reset the state first.
 */
#include "shell/savecode.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "shell/state.h"
#include "support/fresh_folder.h"
#include "support/scripted_terminal.h"

namespace kf {
namespace {

using test::ScriptedTerminal;

constexpr const char* data_warning = "读入数据错误,请检查你的输入";
constexpr const char* code_error = "读入存档码错误,代码:0x01";

// The part of the game's state a code carries. The defaults are those of a new game, whose code is
// A0000.
struct State {
    int coins = 0;
    int chapter1 = 0;
    int chapter2 = 0;
    std::array<int, 3> achievements{};
    std::array<int, 2> purchases{};
};

std::string encode(const State& s) {
    return out(s.coins, s.chapter1, s.chapter2, s.achievements.data(), s.purchases.data());
}

struct EncodeCase {
    State state;
    std::string code;
};

TEST(SaveCodeOut, BuildsFiveCharactersFromTheState) {
    // Worked through for J0210: 95 coins are 9 tens, and the ninth letter after A is J. Chapter 1
    // at 0 stays 0, the second achievement has weight 2, the first purchase weight 1, and chapter
    // 2 at 0 ends the code. Levels above 0 are lowercase letters, so 7 is g.
    const EncodeCase cases[] = {
        {{}, "A0000"},
        {{259, 7, 1, {1, 1, 1}, {1, 1}}, "Zg73a"},
        {{40, 3, 0, {}, {}}, "Ec000"},
        {{95, 0, 0, {0, 1, 0}, {1, 0}}, "J0210"},
        {{9, 1, 0, {1, 0, 1}, {0, 1}}, "Aa520"},
        // 260 coins and more keep the last symbol and the other positions.
        {{260, 2, 0, {}, {}}, "Zb000"},
        {{100000, 7, 1, {1, 1, 1}, {1, 1}}, "Zg73a"},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(encode(c.state), c.code) << "coins " << c.state.coins;
    }
}

class SaveCodeLoad : public ::testing::Test {
  protected:
    void SetUp() override { reset_state(); }
    ScriptedTerminal term;
};

TEST_F(SaveCodeLoad, EveryEncodedStateReadsBackWithCoinsInTens) {
    const State states[] = {
        {},
        {259, 7, 1, {1, 1, 1}, {1, 1}},
        {95, 3, 0, {1, 0, 0}, {0, 1}},
        {40, 6, 1, {0, 0, 1}, {1, 0}},
    };
    for (const State& s : states) {
        // The state is not reset between rounds, so each load must also clear what the one before
        // it set.
        load_save_code(encode(s), term);
        // The code holds whole tens only: 259 coins come back as 250 and 95 as 90.
        EXPECT_EQ(coin, s.coins / 10 * 10);
        EXPECT_EQ(cs[1], s.chapter1);
        EXPECT_EQ(cs[2], s.chapter2);
        EXPECT_EQ((std::array{ac[0], ac[1], ac[2]}), s.achievements);
        EXPECT_EQ((std::array{shop[0], shop[1]}), s.purchases);
    }
    EXPECT_FALSE(term.shows(data_warning));
}

struct DecodeCase {
    std::string code;
    int coins;
    int chapter1;
    int chapter2;
    std::array<int, 3> achievements;
    std::array<int, 2> purchases;
    bool warned;
};

TEST_F(SaveCodeLoad, FieldsDecodeOnTheirOwnAndBadFlagsWarn) {
    // A flag position counts only its low bits, three for achievements and two for purchases. So 8
    // (binary 1000) sets no achievement, a is 10 (binary 1010) and sets the second, and 4 sets no
    // purchase. Characters after the fifth are ignored, as in Bd72a000.
    const DecodeCase cases[] = {
        {"A0000", 0, 0, 0, {0, 0, 0}, {0, 0}, false},
        {"Zg73a", 250, 7, 1, {1, 1, 1}, {1, 1}, false},
        {"A0800", 0, 0, 0, {0, 0, 0}, {0, 0}, false},
        {"A0a00", 0, 0, 0, {0, 1, 0}, {0, 0}, false},
        {"A0A00", 0, 0, 0, {0, 1, 0}, {0, 0}, false},
        {"A0#00", 0, 0, 0, {0, 0, 0}, {0, 0}, true},
        {"A0040", 0, 0, 0, {0, 0, 0}, {0, 0}, false},
        {"A00#0", 0, 0, 0, {0, 0, 0}, {0, 0}, true},
        {"A0g0a", 0, 0, 1, {0, 0, 0}, {0, 0}, false},  // chapter 2 without chapter 1
        {"?c100", 0, 3, 0, {1, 0, 0}, {0, 0}, false},  // unknown coin symbol: no coins
        {"Bd72a000", 10, 4, 1, {1, 1, 1}, {0, 1}, false},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        // A terminal of its own for each case, so that an earlier warning or pause is not counted
        // again.
        ScriptedTerminal console;
        load_save_code(c.code, console);
        EXPECT_EQ(coin, c.coins);
        EXPECT_EQ(cs[1], c.chapter1);
        EXPECT_EQ(cs[2], c.chapter2);
        EXPECT_EQ((std::array{ac[0], ac[1], ac[2]}), c.achievements);
        EXPECT_EQ((std::array{shop[0], shop[1]}), c.purchases);
        EXPECT_EQ(console.shows(data_warning), c.warned);
        if (c.warned) {
            EXPECT_EQ(console.attribute_of(data_warning), 0xC);
            // Each warned row has one bad flag, hence one pause of a second.
            EXPECT_EQ(console.total_slept(), Millis(1000));
            // The colour is back to normal after the warning.
            EXPECT_EQ(console.attribute(), 0x7);
        }
    }
}

TEST_F(SaveCodeLoad, BadLevelPositionEndsTheGameWithStatusOne) {
    // The second and fifth positions hold levels. A digit other than 0, a letter past g, a capital
    // or a missing character is refused there.
    const std::string codes[] = {"A1000", "Ah000", "AG000", "A000h", "A0001", "A000", "A", ""};
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        ScriptedTerminal console;
        try {
            load_save_code(code, console);
            // Reached only if the load returned instead of throwing GameEnd.
            ADD_FAILURE() << "the code was taken";
        } catch (const GameEnd& end) {
            EXPECT_EQ(end.status, 1);
        }
        EXPECT_EQ(console.attribute_of(code_error), 0xC);
        EXPECT_EQ(console.sleeps().back(), Millis(1000));
        EXPECT_EQ(console.attribute(), 0x7);
    }
}

// Decoding alone touches no global and shows nothing: it hands its
// warnings and its fatal error to the caller.
TEST(SaveCodeDecode, WarningsAndTheFatalErrorComeBackToTheCaller) {
    // The checks further down expect the globals at 0, which tells an untouched global from one
    // that was written.
    reset_state();
    const struct {
        const char* code;
        std::size_t warnings;
        bool fatal;
    } cases[] = {
        {"Zg73a", 0, false}, {"A0#00", 1, false}, {"A0##0", 2, false},
        {"A1000", 0, true},  {"A000h", 0, true},  {"A1##0", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // One bad code can bring both kinds of trouble: A1##0 yields two warnings and the fatal
        // error.
        const DecodedCode decoded = decode_save_code(c.code);
        EXPECT_EQ(decoded.warnings.size(), c.warnings);
        for (const std::string_view warning : decoded.warnings) EXPECT_EQ(warning, data_warning);
        EXPECT_EQ(decoded.fatal(),
                  c.fatal ? std::optional<std::string_view>(code_error) : std::nullopt);
    }
    // Zg73a was decoded in the loop, so a decoder that wrote globals would have left 250 here.
    EXPECT_EQ(coin, 0);
    EXPECT_EQ(cs[1], 0);
    const DecodedCode whole = decode_save_code("Zg73a");
    EXPECT_EQ(whole.coins, 250);
    EXPECT_EQ(whole.chapter1, std::optional<int>(7));
    EXPECT_EQ(whole.chapter2, std::optional<int>(1));
    EXPECT_EQ(whole.achievements, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(whole.purchases, (std::array<int, 2>{1, 1}));
}

TEST_F(SaveCodeLoad, FlagWarningComesBeforeTheFatalMessage) {
    // The bad level stands before the bad flag in the code, yet the flag's warning must be shown
    // first.
    EXPECT_THROW(load_save_code("A1#00", term), GameEnd);
    const std::string shown = term.output();
    ASSERT_NE(shown.find(data_warning), std::string::npos);
    EXPECT_LT(shown.find(data_warning), shown.find(code_error));
}

class SaveFile : public ::testing::Test {
  protected:
    test::FreshFolder folder;
};

TEST_F(SaveFile, WritesExactlyTheCodeInAFolderItCreates) {
    ASSERT_FALSE(std::filesystem::exists("file"));
    ASSERT_TRUE(output("Ec000"));
    EXPECT_EQ(folder.read("file/userdata.txt"), "Ec000");
}

TEST_F(SaveFile, ReplacesTheOldFileWholeAndLeavesNoTemporaryFile) {
    // Longer than the new code, so a write over the old bytes without truncation would leave a
    // tail behind.
    folder.write("file/userdata.txt", "an older and much longer save file\n");
    ASSERT_TRUE(output("Zg73a"));
    EXPECT_EQ(folder.read("file/userdata.txt"), "Zg73a");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("file")) {
        names.push_back(entry.path().filename().string());
    }
    // A temporary file left in the folder would appear as a second name.
    EXPECT_EQ(names, std::vector<std::string>{"userdata.txt"});
}

TEST_F(SaveFile, FolderThatCannotBeMadeFailsTheWrite) {
    // A regular file where the folder should be: unwritable even for root.
    folder.write("file", "in the way");
    EXPECT_FALSE(output("A0000"));
    // The failed write must leave the file in its way as it was.
    EXPECT_EQ(folder.read("file"), "in the way");
}

}  // namespace
}  // namespace kf
