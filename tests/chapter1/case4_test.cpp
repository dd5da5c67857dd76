/*
 * Runs level 4 from scripted presses and checks how the spikes close in, which hints appear and
 * how the endings show and pay. The player starts at (7, 9) while spikes advance from the top and
 * the bottom by a row per turn, so the length of a route decides whether it survives. The modes
 * differ in their way out: digits that halt the spikes in easy mode, a character called from the
 * TV in normal mode, and column 11 in hard mode. Tests of single frames turn the stories off, so
 * that no press is spent on the intro.
 */
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "chapter1/chapter1.h"
#include "level/reward.h"
#include "shell/state.h"
#include "support/case_names.h"
#include "support/chapter1_fixture.h"

namespace kf {
namespace {

using test::Way;

constexpr std::string_view intro_easy =
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走6步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!";
constexpr std::string_view intro_other =
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走5步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!";
constexpr std::string_view win_easy = "你赶紧抓住机会向大门跑去,你进入了一片黑暗中......";
constexpr std::string_view win_normal =
    "你开始和发表离谱言论的乐叔争论,但他坚持不听 你气愤地输入了/kill指令 "
    "趁着乐叔倒下,尖刺都在为他悲伤,你趁机溜了出去, 进入了一片黑暗中......";
constexpr std::string_view win_hard =
    "你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去 你进入了一片黑暗中......";
constexpr std::string_view fail_text = "你被尖刺扎成了刺猬,通关失败\n按任意键返回首页";
constexpr std::string_view win_closing = "按任意键返回首页";
constexpr std::string_view hint_called =
    "听了乐叔的离谱发言,你十分生气,1+1=2才对!你掏出手机打算投诉,恨不得马上喊一声‘是2!!!!!!!!’";
constexpr std::string_view hint_met = "你掏出手机,却发现电视里的乐叔凭空出现了!";
constexpr std::string_view hint_halted = "慢慢靠近的墙壁似乎停下了......";
constexpr std::string_view hint_quote =
    "电视里正在播放一段知名哲学家乐叔的名言:一加一等于三\n(提示:得数是一条关键线索)";
constexpr std::string_view achievement_line = "恭喜解锁成就:[数学天才!]";
constexpr std::string_view hint_found = "你发现了一台电视,按E键和电视交互";
constexpr std::string_view spike = "刺";

// The order matters: 131 halts nothing. The digits take a turn each, so the spikes have already
// come closer when they stop.
const std::string sums = "113";
const std::string to_the_door = "AAAAAAAA";  // along row 7 from the start
// DD reaches the TV at (7, 11), E shows the quote, 2 calls the character to (7, 10), A steps onto
// it and K wins. Normal mode leaves just enough time for these six presses, as the spikes take row
// 7 in the seventh turn.
const std::string tv_character_and_kill = "DDE2AK";

// A row of the grid that the spikes have reached.
std::string spike_row() {
    // Fifteen glyphs with nothing between them, so that the result can be compared with a whole
    // line of the screen.
    std::string row;
    for (int column = 0; column < 15; ++column) row += spike;
    return row;
}

std::string idle_turns(int count) {
    return std::string(static_cast<std::size_t>(count), '.');
}

// Levels 1 to 3 are passed, with their coins.
class Level4Play : protected test::Playground {
  protected:
    Level4Play() {
        cs[1] = 3;
        coin = 30;
    }
};

class Level4 : public ::testing::Test, protected Level4Play {};

struct SpikedWay {
    Way way;
    bool math_genius;  // the TV's quote was seen: achievement 1 is won
};

void PrintTo(const SpikedWay& row, std::ostream* os) {
    *os << row.way.name;
}

class Level4Way : public ::testing::TestWithParam<SpikedWay>, protected Level4Play {};

TEST_P(Level4Way, EndsWithItsTextAndOnlyAWinPays) {
    const Way& way = GetParam().way;
    set_difficulty(way.difficulty);
    ASSERT_TRUE(play(case4, "." + way.route + "."));
    EXPECT_TRUE(typed(std::string(way.difficulty == 1 ? intro_easy : intro_other) + "  " +
                      "按任意键继续游戏"));
    const bool genius = GetParam().math_genius;
    // The second line of the losing text is the same prompt as after a win, so win_closing fits
    // both endings.
    expect_way_end(way, 4, win_closing, genius ? "Ed100" : "Ed000");
    EXPECT_EQ(ac[0], genius ? 1 : 0);
    // Achievement 1 is in memory whatever the end, and goes with the next save.
    EXPECT_EQ(progress_code().substr(2, 1), genius ? "1" : "0");
    if (way.won) {
        EXPECT_TRUE(typed("恭喜获得:[金币]x10  " + std::string(win_closing)));
        EXPECT_EQ(term.attribute_of(win_closing), 0x7);
    } else {
        // The final screen holds only the two lines of the losing text, and the terminal's colour
        // must be back to 0x7 for whatever is written next.
        EXPECT_EQ(term.lines(), test::lines_of(fail_text));
        EXPECT_EQ(term.attribute_of(test::lines_of(fail_text)[0]), 0xE);
        EXPECT_EQ(term.attribute(), 0x7);
        EXPECT_FALSE(typed(test::lines_of(fail_text)[0] + "\n\n"));  // written at once
    }
}

// Seven presses bring the spikes to row 7 in easy and hard mode, six in normal mode. The easy win
// takes eleven, three digits and eight steps, and works only because the spikes stop. In hard mode
// DDWWW meets them on the fifth press, with the player in row 4 and spikes down to row 5, and
// column 11 lets the player out. Waiting there in easy mode or walking up there in normal mode is
// fatal.
INSTANTIATE_TEST_SUITE_P(
    WaysThrough, Level4Way,
    ::testing::Values(
        SpikedWay{{"EasySumsHaltTheSpikesBeforeTheDoor", 1, sums + to_the_door, win_easy, true},
                  false},
        SpikedWay{{"EasyStayingPutIsSpikedInTheEighthTurn", 1, idle_turns(7), fail_text, false},
                  false},
        SpikedWay{{"EasyThreeBeforeTheSecondOneHaltsNothing", 1, "131AAAA", fail_text, false},
                  false},
        SpikedWay{{"EasyWalkIntoTheHaltedSpikes", 1, sums + "WWWWW", fail_text, false}, false},
        SpikedWay{{"EasyColumnElevenIsSpiked", 1, "DD" + idle_turns(5), fail_text, false}, false},
        SpikedWay{{"EasyCharacterNeverComes", 1, tv_character_and_kill + ".", fail_text, false},
                  true},
        SpikedWay{{"NormalTVCharacterAndKill", 2, tv_character_and_kill, win_normal, true}, true},
        SpikedWay{{"NormalStayingPutIsSpikedInTheSeventhTurn", 2, idle_turns(6), fail_text, false},
                  false},
        SpikedWay{{"NormalSumsDoNothing", 2, sums + "AAA", fail_text, false}, false},
        SpikedWay{{"NormalQuoteSeenThenSpiked", 2, "DDE...", fail_text, false}, true},
        SpikedWay{{"NormalWalkIntoTheSpikesInColumnEleven", 2, "DDWW", fail_text, false}, false},
        SpikedWay{{"HardWaitOnTheTVInColumnEleven", 3, "DD" + idle_turns(5), win_hard, true},
                  false},
        SpikedWay{{"HardWalkUpIntoTheSpikesInColumnEleven", 3, "DDWWW", win_hard, true}, false},
        SpikedWay{{"HardStayingPutIsSpiked", 3, idle_turns(7), fail_text, false}, false},
        SpikedWay{{"HardCharacterNeverComes", 3, tv_character_and_kill + ".", fail_text, false},
                  true}),
    [](const ::testing::TestParamInfo<SpikedWay>& info) {
        return std::string(info.param.way.name);
    });

struct Closing {
    int difficulty;
    int turns;  // idle turns played
    int upper;  // the spike lines the last frame shows
    int lower;
};

void PrintTo(const Closing& row, std::ostream* os) {
    *os << "difficulty " << row.difficulty << " after " << row.turns << " turns";
}

class Level4Spikes : public ::testing::TestWithParam<Closing>, protected Level4Play {};

TEST_P(Level4Spikes, CloseInOneRowATurnAcrossTheWholeGrid) {
    const Closing& row = GetParam();
    set_difficulty(row.difficulty);
    set_stories_shown(false);
    EXPECT_FALSE(play(case4, idle_turns(row.turns)));
    // The hint is empty here but still takes up a line above the grid.
    grid_starts_at(1);
    for (int line = 0; line < 15; ++line) {
        const bool spiked = line <= row.upper || line >= row.lower;
        for (int column = 0; column < 15; ++column) {
            // Compares two truth values, so a spike in a free row fails just as a missing one
            // does.
            EXPECT_EQ(cell({line, column}).glyph == spike, spiked) << line << ", " << column;
        }
        if (spiked) {
            EXPECT_EQ(cell({line, 0}).attribute, 0x8);
        }
    }
    EXPECT_EQ(player(), (Pos{7, 9}));
}

// The upper line equals the number of turns, plus 1 in normal mode, and the lower one is 14 minus
// the upper. Five turns in normal mode thus give 6 and 8, with only row 7 left free.
INSTANTIATE_TEST_SUITE_P(Turns, Level4Spikes,
                         ::testing::Values(Closing{1, 0, 0, 14}, Closing{1, 6, 6, 8},
                                           Closing{3, 0, 0, 14}, Closing{3, 6, 6, 8},
                                           Closing{2, 0, 1, 13}, Closing{2, 5, 6, 8}),
                         test::PrintedName());

// The places that are no spikes: only the cells of row 7 show anything.
TEST_F(Level4, FirstFrameShowsTheRoomBetweenTheSpikesWithoutAHint) {
    set_stories_shown(false);
    EXPECT_FALSE(play(case4, ""));
    EXPECT_EQ(term.lines().front(), "");
    grid_starts_at(1);
    EXPECT_EQ(cell({7, 0}).glyph, "墙");
    EXPECT_EQ(cell({7, 0}).attribute, 0xD);
    EXPECT_EQ(cell({7, 1}).glyph, "门");
    EXPECT_EQ(cell({7, 1}).attribute, 0x9);
    EXPECT_EQ(cell({7, 11}).glyph, "电");
    EXPECT_EQ(cell({7, 11}).attribute, 0xA);
    EXPECT_EQ(cell({7, 9}).glyph, "我");
    EXPECT_EQ(cell({7, 9}).attribute, 0x7);
    EXPECT_EQ(term.clears(), 2);  // the intro's and the frame's
}

struct HintCase {
    const char* name;
    int difficulty;
    int achieved;  // ac[0] before the play
    std::string route;
    std::string hint;
    bool achievement_line;
    int achieved_after;  // ac[0] after the play
};

void PrintTo(const HintCase& row, std::ostream* os) {
    *os << row.name;
}

class Level4Hint : public ::testing::TestWithParam<HintCase>, protected Level4Play {};

TEST_P(Level4Hint, FollowsTheTVAndTheCharacterInGreenWithoutAnEmptyLine) {
    const HintCase& row = GetParam();
    set_difficulty(row.difficulty);
    set_stories_shown(false);
    ac[0] = row.achieved;
    EXPECT_FALSE(play(case4, row.route));
    std::vector<std::string> expected = test::lines_of(row.hint);
    if (row.achievement_line) expected.emplace_back(achievement_line);
    const std::vector<std::string> shown = term.lines();
    // Ends the test before the iterator arithmetic and the index below could run past the end of a
    // short screen.
    ASSERT_GT(shown.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + expected.size()), expected);
    EXPECT_EQ(term.attribute_of(expected.front()), 0xA);
    EXPECT_EQ(term.attribute_of(expected.back()), 0xA);
    EXPECT_EQ(shown[expected.size()], spike_row());  // the grid follows at once
    EXPECT_EQ(ac[0], row.achieved_after);
}

// The achievement line goes with the E press: DDE shows it, and one press later DDE2 shows the
// quote without it. Once the spikes are halted, their hint takes the place of the TV's, so E on
// the TV shows no quote and wins no achievement.
INSTANTIATE_TEST_SUITE_P(
    States, Level4Hint,
    ::testing::Values(
        HintCase{"OnTheTV", 2, 0, "DD", std::string(hint_found), false, 0},
        HintCase{"QuoteWinsTheAchievement", 2, 0, "DDE", std::string(hint_quote), true, 1},
        HintCase{"QuoteWithTheAchievementWon", 2, 1, "DDE", std::string(hint_quote), false, 1},
        HintCase{"EasyQuoteToo", 1, 0, "DDE", std::string(hint_quote), true, 1},
        HintCase{"EasyTwoCallsNobody", 1, 0, "DDE2", std::string(hint_quote), false, 1},
        HintCase{"HardTwoCallsNobody", 3, 0, "DDE2", std::string(hint_quote), false, 1},
        HintCase{"CharacterCalled", 2, 0, "DDE2", std::string(hint_called), false, 1},
        HintCase{"CharacterMet", 2, 0, "DDE2A", std::string(hint_met), false, 1},
        HintCase{"HaltedSpikesStay", 1, 0, sums + "AAAAA", std::string(hint_halted), false, 0},
        HintCase{"HaltedSpikesOverTheTV", 1, 0, sums + "DDE", std::string(hint_halted), false, 0}),
    test::RowName{});

TEST_F(Level4, CharacterStandsNextToTheTVInDarkGreen) {
    set_stories_shown(false);
    // The character comes because the fixture's starting mode is normal; the easy and hard rows
    // above call nobody with the same presses.
    EXPECT_FALSE(play(case4, "DDE2"));
    grid_starts_at(1);
    EXPECT_EQ(cell({7, 10}).glyph, "乐");
    EXPECT_EQ(cell({7, 10}).attribute, 0x2);
    EXPECT_EQ(player(), (Pos{7, 11}));
}

TEST_F(Level4, AStopsAtColumnOneWhileWWalksOn) {
    set_difficulty(1);
    set_stories_shown(false);
    // The digits come first because the spikes would otherwise end this play of 14 presses. The W
    // leaves row 7, where column 1 is the door and would end it too. Eight of the ten A reach
    // column 1 and the other two change nothing.
    EXPECT_FALSE(play(case4, sums + "W" + "AAAAAAAAAA"));
    grid_starts_at(1);
    EXPECT_EQ(player(), (Pos{6, 1}));
}

TEST_F(Level4, DStopsAtColumnThirteenWhileSWalksOn) {
    set_difficulty(1);
    set_stories_shown(false);
    // From column 9, four of the six D reach column 13 and the last two are refused.
    EXPECT_FALSE(play(case4, sums + "S" + "DDDDDD"));
    grid_starts_at(1);
    EXPECT_EQ(player(), (Pos{8, 13}));
}

}  // namespace
}  // namespace kf
