/*
 * Checks the pieces a maze turn is made of: the grid, moving by held keys, drawing, story and
 * ending screens, and the reward for a first win. The fixtures reach the scripted terminal `term`
 * through Playground; a test queues presses, calls a piece and reads back the screen, its colours,
 * the presses left or the save file. As a wait without a press left throws, a press must be queued
 * for each expected wait before the call. The parameterised tests take one table row at a time,
 * and PrintTo describes that row when it fails.
 */
#include "chapter1/turn_loop.h"

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "chapter1_fixture.h"
#include "console/ops.h"
#include "shell/state.h"

namespace kf {
namespace {

using test::ColourRun;

// A small maze whose border has a gap at (0, 1), which the bounds still
// refuse; (1, 3) is a door.
constexpr Map<5, 5> small_map{{
    {1, 0, 1, 1, 1},  // 0
    {1, 0, 0, 2, 1},  // 1
    {1, 0, 1, 0, 1},  // 2
    {1, 0, 0, 0, 1},  // 3
    {1, 1, 1, 1, 1},  // 4
}};

TEST(Grid, PlacesOutsideReadAsOutsideAndAreNeverWritten) {
    Grid grid(small_map);
    for (const Pos place : {Pos{-1, 0}, Pos{0, -1}, Pos{5, 0}, Pos{0, 5}, Pos{2, 7}}) {
        EXPECT_EQ(grid.at(place), Grid::outside);
        // A write that slipped through would show in the comparison below: in flat storage (2, 7)
        // would be index 2 * 5 + 7 = 17, which is cell (3, 2).
        grid.set(place, 7);
    }
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            EXPECT_EQ(grid.at({row, column}), small_map[row][column]);
        }
    }
}

// The keys are spelled as for Keys::of and held together, so the order of the letters says nothing
// about the order of the steps.
struct MoveCase {
    Pos from;
    std::string keys;
    Pos to;
};

void PrintTo(const MoveCase& row, std::ostream* os) {
    *os << "from (" << row.from.row << ", " << row.from.column << ") keys " << row.keys;
}

class MoveRuleOfKeys : public ::testing::TestWithParam<MoveCase>, protected test::Playground {};

TEST_P(MoveRuleOfKeys, StepsEachHeldKeyInTurnFromWhereTheLastLeftThePlayer) {
    const MoveCase& row = GetParam();
    const Grid grid(small_map);
    const MoveRule rule{inner_bounds(grid), walls_block};
    term.press(row.keys);
    // A queued press becomes the held set only when a key wait takes it, so the pause has to stand
    // between press and move_by_keys.
    pause();
    // A copy, because move_by_keys changes the position in place and the parameter is const.
    Pos player = row.from;
    move_by_keys(grid, rule, player);
    EXPECT_EQ(player, row.to);
}

// Several rows would fail if the keys were tried in another order. From (3, 1) with "WD", W first
// would reach (2, 1) and D would then hit the wall at (2, 2), ending at (2, 1) instead of (3, 2).
// From (1, 1) with "DS", S first would end at (2, 1).
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveRuleOfKeys,
    ::testing::Values(MoveCase{{1, 1}, "D", {1, 2}},
                      MoveCase{{1, 1}, "DA", {1, 1}},  // right and back
                      MoveCase{{1, 1}, "DS", {1, 2}},  // down from (1, 2) is a wall
                      MoveCase{{1, 2}, "DS", {2, 3}},  // through the door, then down
                      MoveCase{{1, 1}, "W", {1, 1}},   // the gap in the border
                      MoveCase{{1, 1}, "A", {1, 1}},   // the border
                      MoveCase{{3, 3}, "S", {3, 3}},   // the bottom border
                      MoveCase{{1, 2}, "S", {1, 2}},   // a wall
                      MoveCase{{3, 1}, "WD", {3, 2}},  // D first, then up from (3, 2) is a wall
                      MoveCase{{2, 1}, "", {2, 1}},
                      MoveCase{{2, 1}, "^S", {3, 1}}));  // Ctrl+S counts as S

TEST_F(MoveRuleOfKeys, BlockingCodesAreTheLevelsOwn) {
    const Grid grid(small_map);
    const std::array<int, 2> walls_and_doors{cell::wall, cell::door};
    // The same door at (1, 3) lets the player through under walls_block in the "DS" row above;
    // here its code is listed as blocking, so step returns false and leaves the position alone.
    const MoveRule rule{inner_bounds(grid), walls_and_doors};
    Pos player{1, 2};
    EXPECT_FALSE(step(grid, rule, player, dir::right));
    EXPECT_EQ(player, (Pos{1, 2}));
}

class TurnPieces : public ::testing::Test, protected test::Playground {};

TEST_F(TurnPieces, GridIsDrawnByTheLookTableAndEmptyCellsKeepTheColour) {
    constexpr Map<2, 3> map{{{1, 0, 2}, {0, 5, 1}}};
    const std::array<Look, 3> looks{empty_look, green_wall_look, blue_door_look};
    draw_grid(term, Grid(map), looks, Pos{1, 0});
    // The empty cell at (0, 1) adds two blanks to the wall's run instead of starting its own. Code
    // 5 is past the end of the three looks and likewise comes out as two blanks, here in the
    // player's run.
    EXPECT_EQ(term.runs_since_clear(),
              (std::vector<ColourRun>{{0xA, "墙  "}, {0x9, "门\n"}, {0x7, "我  "}, {0xA, "墙\n"}}));
}

TEST_F(TurnPieces, TurnScreenIsHintEmptyLineGridThenAWait) {
    term.press("");
    const std::array<Look, 3> looks{empty_look, green_wall_look, blue_door_look};
    show_turn(term, "尝试着使用W,A,S,D控制角色进入大门吧!", hint_attribute, Grid(small_map), looks,
              Pos{1, 1});
    // One press was queued, so none left means exactly one wait: a second would have thrown.
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_EQ(term.lines()[0], "尝试着使用W,A,S,D控制角色进入大门吧!");
    EXPECT_EQ(term.attribute_of("尝试着使用W,A,S,D控制角色进入大门吧!"), 0xD);
    EXPECT_EQ(term.lines()[1], "");
    EXPECT_EQ(term.lines()[3], "墙我  门墙");
    EXPECT_EQ(term.attribute(), 0x7);
}

TEST_F(TurnPieces, StoryScreenAndFailEndingTypeTheTextThenAnEmptyLineTheirPromptAndAWait) {
    term.press("").press("");
    // A blank in the text starts a new line, so "a b" fills two rows.
    story_screen(term, "a b");
    EXPECT_EQ(term.presses_left(), 1U);
    EXPECT_EQ(term.lines(), (std::vector<std::string>{"a", "b", "", "按任意键继续游戏"}));
    fail_ending(term, "c d", "按任意键返回首页");
    EXPECT_EQ(term.presses_left(), 0U);
    // Two clears for two screens, and the lines below show that nothing of the first remains.
    EXPECT_EQ(term.clears(), 2);
    EXPECT_EQ(term.lines(), (std::vector<std::string>{"c", "d", "", "按任意键返回首页"}));
}

struct IntroCase {
    int passed;
    int stories_hidden;
    bool shown;
};

void PrintTo(const IntroCase& row, std::ostream* os) {
    *os << "cs[1]=" << row.passed << " c[2]=" << row.stories_hidden;
}

class IntroStory : public ::testing::TestWithParam<IntroCase>, protected test::Playground {};

TEST_P(IntroStory, IsToldOnlyBeforeTheFirstWinWithStoriesOn) {
    const IntroCase& row = GetParam();
    cs[1] = row.passed;
    c[2] = row.stories_hidden;
    term.press("");
    // Asked for level 2, the story needs cs[1] to be exactly 1: the rows with 0 and 2 stay silent,
    // as does the one with c[2] set.
    intro_story(term, 2, "intro", IntroPrompt::after_empty_line);
    EXPECT_EQ(term.clears(), 1);
    EXPECT_EQ(term.shows("intro"), row.shown);
    // Without the story there is no wait either, so the press is still there, although the screen
    // was cleared.
    EXPECT_EQ(term.presses_left(), row.shown ? 0U : 1U);
}

INSTANTIATE_TEST_SUITE_P(Conditions, IntroStory,
                         ::testing::Values(IntroCase{1, 0, true}, IntroCase{2, 0, false},
                                           IntroCase{0, 0, false}, IntroCase{1, 1, false}));

struct RewardCase {
    int level;
    int passed;
    int coins;
    bool paid;
    const char* code;  // the save file afterwards, or none
};

void PrintTo(const RewardCase& row, std::ostream* os) {
    *os << "level " << row.level << " cs[1]=" << row.passed << " coin=" << row.coins;
}

class FirstWinReward : public ::testing::TestWithParam<RewardCase>, protected test::Playground {};

TEST_P(FirstWinReward, PaysAndSavesOnlyTheFirstWin) {
    const RewardCase& row = GetParam();
    cs[1] = row.passed;
    coin = row.coins;
    ac[1] = 1;
    EXPECT_EQ(first_win_reward(term, row.level), row.paid);
    EXPECT_EQ(term.shows("恭喜获得:[金币]x10"), row.paid);
    EXPECT_EQ(coin, row.coins + (row.paid ? 10 : 0));
    // The paid rows have cs[1] one below the level, and paying raises it to the level, which is
    // why the row with level 1 and cs[1] 1 gets nothing.
    EXPECT_EQ(cs[1], row.paid ? row.level : row.passed);
    if (row.code) {
        EXPECT_EQ(saved(), row.code);
    } else {
        EXPECT_EQ(saved(), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Wins, FirstWinReward,
                         ::testing::Values(RewardCase{1, 0, 0, true, "Ba200"},
                                           RewardCase{2, 1, 10, true, "Cb200"},
                                           RewardCase{3, 2, 55, true, "Gc200"},
                                           RewardCase{1, 1, 10, false, nullptr},
                                           RewardCase{2, 5, 10, false, nullptr}));

TEST_F(TurnPieces, ASaveThatCannotBeWrittenShowsTheCodeInRed) {
    { std::ofstream blocker("file"); }  // a file where the save folder should be
    // The win still counts and pays when saving fails.
    EXPECT_TRUE(first_win_reward(term, 1));
    EXPECT_EQ(coin, 10);
    const std::vector<std::string> lines = term.lines();
    // ASSERT stops the test here; calling back() on an empty vector would be undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Ba000"), std::string::npos);
    // attribute_of gives a value only when all cells of the needle share one attribute, so this
    // covers the whole line.
    EXPECT_EQ(term.attribute_of(lines.back()), 0xC);
}

}  // namespace
}  // namespace kf
