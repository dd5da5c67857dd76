// The chapter-2 level select: its level line by progress, its keys, and the
// title screen before level 8.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "chapter2/chapter2.h"
#include "shell/state.h"
#include "support/case_names.h"
#include "support/fresh_game.h"

namespace kf {
namespace {

using test::Keys;

constexpr std::string_view level_name = "第八关:计算小能手";
constexpr std::string_view level_current = "第八关:计算小能手(冒险中)";
constexpr std::string_view mileage_label = "累计里程:";

class Chapter2Select : public testing::Test {
  protected:
    // Runs before each test body, so screen keeping is already on when ch_case2 first clears.
    // Without it level_started and the title test would have no replaced screens to search.
    Chapter2Select() {
        cs[1] = 7;
        term.keep_screens();
    }
    // Whether the first frame of level 8 was drawn.
    bool level_started() const {
        // The level's frame may already have been replaced by the time ch_case2 returns, so the
        // kept screens are searched first and the live one last.
        for (const test::KeptScreen& kept : term.kept_screens()) {
            const std::vector<std::string> lines = test::lines_of(kept.rows);
            // The size check must come first, as a kept screen can have fewer than two lines.
            if (lines.size() > 1 && lines[1].starts_with(mileage_label)) return true;
        }
        return term.shows(mileage_label);
    }

    test::FreshGame game;
    // Declared after game because it binds to a member of it, and members are initialised in
    // declaration order.
    test::ScriptedTerminal& term = game.term;
};

TEST_F(Chapter2Select, LevelLineByProgressThenHintsInTheirColours) {
    for (const int passed : {0, 1}) {
        SCOPED_TRACE(passed);
        cs[2] = passed;
        // The key is queued before the call because ch_case2 returns only once B has been read.
        term.press("B");
        ch_case2(term);
        const std::vector<std::string> lines = term.lines();
        ASSERT_EQ(lines.size(), 6U);
        EXPECT_EQ(lines[0], "开始冒险吧!");
        EXPECT_EQ(term.cell_at(0, 0).attribute, 0x8);
        // With cs[2] at 0 the line carries the in-progress suffix in 0xC; at 1 it is the bare name
        // in 0xA.
        EXPECT_EQ(lines[1], passed ? level_name : level_current);
        EXPECT_EQ(term.cell_at(1, 0).attribute, passed ? 0xA : 0xC);
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(
            term.attribute_of("温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!"),
            0xD);
        EXPECT_EQ(
            term.runs_since_clear().back(),
            (test::ColourRun{0x9, std::string("如果想游玩关卡,请按下关卡编号-"
                                              "4对应的数字按键\n小贴士:单击按键B即可返回首页!") +
                                      "\n\n"}));
        EXPECT_EQ(term.attribute(), 0x7);
        EXPECT_TRUE(term.sleeps().empty());
    }
}

TEST_F(Chapter2Select, OtherKeysAndTheKeypadFourDrawItAgain) {
    term.press(test::Press{Keys{vk::numpad0 + 4}, {}}).press("A").press("B");
    ch_case2(term);
    // One clear for the first list, one after keypad 4 and one after A make three; B returns
    // without another.
    EXPECT_EQ(term.clears(), 3);
    EXPECT_FALSE(level_started());
}

struct TitleCase {
    int difficulty;
    std::string_view word;
    Attr word_attribute;
    std::string_view readout;
};

void PrintTo(const TitleCase& row, std::ostream* os) {
    *os << "difficulty " << row.difficulty;
}

class Chapter2Title : public Chapter2Select, public testing::WithParamInterface<TitleCase> {};

// Keys 4 and B together: 4 is tested first and starts the level; Ctrl+Z at
// its first frame leaves it, and the select returns with it.
TEST_P(Chapter2Title, FourStartsLevel8AfterTheTitleAndThreeSeconds) {
    const TitleCase& row = GetParam();
    set_difficulty(row.difficulty);
    // "4B" is a single press holding both keys, while ^Z is a second press left for the level to
    // read.
    term.press("4B").press("^Z");
    ch_case2(term);
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_TRUE(level_started());
    // Only the first sleep is checked, since the level may add its own afterwards.
    EXPECT_EQ(term.sleeps().front(), Millis(3000));
    // The screens replaced: the one before, the list, then the title.
    const test::Rows& title = term.kept_screens().at(2).rows;
    const std::vector<std::string> lines = test::lines_of(title);
    // Stops the test here if the title is short, before the fixed indexes below are read.
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[1], level_name);
    EXPECT_EQ(test::cell_of(title, 1, 0).attribute, 0x7);
    EXPECT_EQ(lines[2], std::string("当前难度:") + std::string(row.word));
    EXPECT_EQ(test::cell_of(title, 2, 0).attribute, 0x8);
    // Column 10 falls in the difficulty word: the label's four Han characters alone fill eight
    // columns.
    EXPECT_EQ(test::cell_of(title, 2, 10).attribute, row.word_attribute);
    EXPECT_EQ(lines[3], row.readout);
    EXPECT_EQ(test::cell_of(title, 3, 0).attribute, 0xD);
    EXPECT_EQ(lines[4], "游戏将在3秒后开始");
    EXPECT_EQ(test::cell_of(title, 4, 0).attribute, 0x3);
}

// Rows 2 and 3 share a readout, so only the word and its colour tell them apart.
INSTANTIATE_TEST_SUITE_P(Difficulties, Chapter2Title,
                         testing::Values(TitleCase{1, "简单模式", 0xA, "综合难度:1.3 坑人指数:1.4"},
                                         TitleCase{2, "普通模式", 0xE, "综合难度:1.5 坑人指数:1.4"},
                                         TitleCase{3, "困难模式", 0xC,
                                                   "综合难度:1.5 坑人指数:1.4"}),
                         test::PrintedName());

}  // namespace
}  // namespace kf
