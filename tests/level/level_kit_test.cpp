/*
 * Tests the parts that levels are built from: the grid and the steps on it, the drawing of a turn,
 * story screens, the reward for a first win, the chaser and the gun. Tests that need a console
 * inherit test::Playground and use its `term`: they queue presses, call the function under test,
 * then read back the screen, the presses left and the save. Progress lives in the globals cs, coin
 * and ac, which a test sets before the call that reads them. Tables of cases feed the
 * parameterised tests, and the PrintTo overloads give their rows a readable form.
 */
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "chapter1/chapter1_level.h"
#include "level/level_title.h"
#include "shell/state.h"
#include "support/case_names.h"
#include "support/chapter1_fixture.h"
#include "ui/ops.h"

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

// The whole grid is compared afterwards because a write outside could land on another cell: with
// five columns, (2, 7) counted as a flat index is 17, which is the cell (3, 2).
TEST(Grid, PlacesOutsideHoldNoCodeAndAreNeverWritten) {
    Grid grid(small_map);
    for (const Pos place : {Pos{-1, 0}, Pos{0, -1}, Pos{5, 0}, Pos{0, 5}, Pos{2, 7}}) {
        EXPECT_EQ(grid.at(place), std::nullopt);
        grid.set(place, 7);
    }
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            EXPECT_EQ(grid.at({row, column}), small_map[row][column]);
        }
    }
}

// Rows come first in the constructor: with 3 rows and 4 columns, (2, 3) is the last cell and (3,
// 0) already lies outside. Swapped sizes would fail both checks.
TEST(Grid, BuiltBySizeHoldsOneCodeUntilTheLevelFillsIt) {
    Grid grid(3, 4, cell::wall);
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.columns(), 4);
    EXPECT_EQ(grid.at({2, 3}), cell::wall);
    grid.set({1, 2}, cell::door);
    EXPECT_EQ(grid.at({1, 2}), cell::door);
    EXPECT_EQ(grid.at({3, 0}), std::nullopt);
}

struct MoveCase {
    Pos from;
    std::string keys;
    Pos to;
};

void PrintTo(const MoveCase& row, std::ostream* os) {
    *os << "from (" << row.from.row << ", " << row.from.column << ") keys " << row.keys;
}

class MoveRuleOfKeys : public ::testing::TestWithParam<MoveCase>, protected test::Playground {};

// The queued press has to be taken by pause before move_by_keys looks at the keys. The player is
// passed by reference and moved in place, so each key starts from the cell the one before it
// reached.
TEST_P(MoveRuleOfKeys, StepsEachHeldKeyInTurnFromWhereTheLastLeftThePlayer) {
    const MoveCase& row = GetParam();
    const Grid grid(small_map);
    const MoveRule rule{inner_bounds(grid), walls_block};
    term.press(row.keys);
    pause(term);
    Pos player = row.from;
    move_by_keys(term, grid, rule, player);
    EXPECT_EQ(player, row.to);
}

// The row "WD" fixes the order of the keys. With D first the player goes from (3, 1) to (3, 2),
// and W then meets the wall at (2, 2). With W first the player would end at (2, 1), since D from
// there meets the same wall.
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
                      MoveCase{{2, 1}, "", {2, 1}}, MoveCase{{2, 1}, "^S", {3, 1}}),
    test::PrintedName());  // Ctrl+S counts as S

// The same step through the door at (1, 3) succeeds in the table above, where the rule is
// walls_block; here the list of codes names the door too. A TEST_F on this fixture has no
// parameter, so it must not call GetParam.
TEST_F(MoveRuleOfKeys, BlockingCodesAreTheLevelsOwn) {
    const Grid grid(small_map);
    const std::array<int, 2> walls_and_doors{cell::wall, cell::door};
    const MoveRule rule{inner_bounds(grid), walls_and_doors};
    Pos player{1, 2};
    EXPECT_FALSE(step(grid, rule, player, dir::right));
    EXPECT_EQ(player, (Pos{1, 2}));
}

// An outside place is nullopt, not a special number, which leaves -1 free as an ordinary code. The
// same cell is tried under two rules, so only the list of blocking codes can make the difference.
TEST_F(MoveRuleOfKeys, ACellOfCodeMinusOneIsEnteredUnlessItBlocks) {
    Grid grid(small_map);
    grid.set({1, 2}, -1);
    const MoveRule walls{inner_bounds(grid), walls_block};
    Pos player{1, 1};
    EXPECT_TRUE(step(grid, walls, player, dir::right));
    EXPECT_EQ(player, (Pos{1, 2}));
    const std::array<int, 1> minus_one_blocks{-1};
    const MoveRule spikes{inner_bounds(grid), minus_one_blocks};
    player = {1, 1};
    EXPECT_FALSE(step(grid, spikes, player, dir::right));
}

// These bounds let the player into the border gap at (0, 1), which inner_bounds refuses. The next
// step up would be (-1, 1): the bounds allow it, but the grid holds no code there, so the step
// fails and the player stays.
TEST_F(MoveRuleOfKeys, BoundsWiderThanTheGridStillKeepThePlayerOnIt) {
    const Grid grid(small_map);
    const MoveRule loose{{-5, 10, -5, 10}, walls_block};
    Pos player{1, 1};
    EXPECT_TRUE(step(grid, loose, player, dir::up));
    EXPECT_EQ(player, (Pos{0, 1}));
    EXPECT_FALSE(step(grid, loose, player, dir::up));
    EXPECT_EQ(player, (Pos{0, 1}));
}

class TurnPieces : public ::testing::Test, protected test::Playground {};

// An empty cell is two spaces in the colour before it, so it joins the run of the wall at its
// left. Code 5 lies past the end of the three looks and is drawn the same way: after the player at
// (1, 0) come two spaces still in 0x7. The line break belongs to the last cell of its row.
TEST_F(TurnPieces, GridIsDrawnByTheLookTableAndEmptyCellsKeepTheColour) {
    constexpr Map<2, 3> map{{{1, 0, 2}, {0, 5, 1}}};
    const std::array<Look, 3> looks{empty_look, green_wall_look, blue_door_look};
    const Grid grid(map);
    draw_places(term, grid.rows(), grid.columns(), [&](Pos at) {
        return plain_view(grid, looks, Pos{1, 0}, at);
    });
    EXPECT_EQ(term.runs_since_clear(),
              (std::vector<ColourRun>{{0xA, "墙  "}, {0x9, "门\n"}, {0x7, "我  "}, {0xA, "墙\n"}}));
}

// Radius 1 around (1, 1) covers rows and columns 0 to 2. Each place is two columns wide, so the
// two unseen places of row 0 show as four question marks, and row 3, wholly outside, as ten.
TEST_F(TurnPieces, ADarkLevelShowsOnlyTheSquareAroundThePlayer) {
    const Grid grid(small_map);
    const std::array<Look, 3> looks{empty_look, green_wall_look, blue_door_look};
    const Pos player{1, 1};
    draw_places(term, grid.rows(), grid.columns(), [&](Pos at) {
        return in_view(player, 1, at) ? plain_view(grid, looks, player, at) : unseen;
    });
    EXPECT_EQ(term.lines()[0], "墙  墙????");
    EXPECT_EQ(term.lines()[1], "墙我  ????");
    EXPECT_EQ(term.lines()[3], "??????????");
    EXPECT_EQ(term.attribute_of("??????????"), 0x8);
}

// The distance from -far to far is 4294967294, too large for an int, and adding a coordinate to a
// radius of INT64_MAX could overflow even 64 bits. The last two lines fix the shape: (3, 7) is 2
// away both ways and is seen, so corners count, while (2, 5) is 3 rows away.
TEST(ViewWindow, FarPlacesAndHugeRadiiNeverOverflow) {
    constexpr int far = 2147483647;
    EXPECT_FALSE(in_view({-far, far}, 100, {0, 0}));
    EXPECT_FALSE(in_view({0, 0}, 100, {-far, far}));
    EXPECT_TRUE(in_view({-far, -far}, INT64_MAX, {far, far}));
    EXPECT_TRUE(in_view({5, 5}, 2, {3, 7}));
    EXPECT_FALSE(in_view({5, 5}, 2, {2, 5}));
}

TEST_F(TurnPieces, TurnScreenIsHintEmptyLineThenTheGridAndWaitsForNothing) {
    const std::array<Look, 3> looks{empty_look, green_wall_look, blue_door_look};
    draw_turn(term, "尝试着使用W,A,S,D控制角色进入大门吧!", hint_attribute, Grid(small_map), looks,
              Pos{1, 1});
    EXPECT_EQ(term.clears(), 1);
    EXPECT_EQ(term.lines()[0], "尝试着使用W,A,S,D控制角色进入大门吧!");
    EXPECT_EQ(term.attribute_of("尝试着使用W,A,S,D控制角色进入大门吧!"), 0xD);
    EXPECT_EQ(term.lines()[1], "");
    EXPECT_EQ(term.lines()[3], "墙我  门墙");
    EXPECT_EQ(term.attribute(), 0x7);
}

// A space in the text ends a line: "a b" fills two. Each screen clears before it types and takes
// exactly one press, hence the two presses queued and the count checked after each call.
TEST_F(TurnPieces, StoryScreenAndFailEndingTypeTheTextThenAnEmptyLineTheirPromptAndAWait) {
    term.press("").press("");
    story_screen(term, "a b");
    EXPECT_EQ(term.presses_left(), 1U);
    EXPECT_EQ(term.lines(), (std::vector<std::string>{"a", "b", "", "按任意键继续游戏"}));
    fail_ending(term, "c d", "按任意键返回首页");
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_EQ(term.clears(), 2);
    EXPECT_EQ(term.lines(), (std::vector<std::string>{"c", "d", "", "按任意键返回首页"}));
}

// `passed` goes into cs[1]. `stories_hidden` is a number where 0 means that stories are shown.
struct IntroCase {
    int passed;
    int stories_hidden;
    bool shown;
};

void PrintTo(const IntroCase& row, std::ostream* os) {
    *os << "passed " << row.passed << " stories hidden " << row.stories_hidden;
}

class IntroStory : public ::testing::TestWithParam<IntroCase>, protected test::Playground {};

// The story of level 2 is told when cs[1] is 1, one less than the level: at 2 the level is already
// won, at 0 it is not reached yet. The screen is cleared in either case, but the press is taken
// only when the story is told, so a hidden story must not wait.
TEST_P(IntroStory, IsToldOnlyBeforeTheFirstWinWithStoriesOn) {
    const IntroCase& row = GetParam();
    cs[1] = row.passed;
    set_stories_shown(row.stories_hidden == 0);
    term.press("");
    intro_story(term, 2, "intro", IntroPrompt::after_empty_line);
    EXPECT_EQ(term.clears(), 1);
    EXPECT_EQ(term.shows("intro"), row.shown);
    EXPECT_EQ(term.presses_left(), row.shown ? 0U : 1U);
}

// cs[1] = 1 and stories on make the story of level 2 due. The first press serves pause and carries
// a schedule: Ctrl+Z goes down at 1000 ms and is up again at 1005, while the title still sleeps.
// The story must notice a tap that is already over, and stop after its first letter. "X" is there
// for the wait at the end, which IntroPrompt::none does not remove; the tap must not answer it.
TEST_F(TurnPieces, CtrlZTappedDuringTheLevelTitleCutsTheIntroStory) {
    cs[1] = 1;
    set_stories_shown(true);
    term.press("", {{Millis(1000), test::Keys::of("^Z")}, {Millis(1005), test::Keys{}}});
    term.press("X");
    pause(term);
    level_title(term, "name", {"easy", "normal", "hard"});
    intro_story(term, 2, "intro", IntroPrompt::none);
    EXPECT_TRUE(term.shows("i"));
    EXPECT_FALSE(term.shows("in")) << "one step, then the tap of the title's sleep cut it";
    EXPECT_EQ(term.presses_left(), 0U) << "the wait after the story waited for a key of its own";
}

INSTANTIATE_TEST_SUITE_P(Conditions, IntroStory,
                         ::testing::Values(IntroCase{1, 0, true}, IntroCase{2, 0, false},
                                           IntroCase{0, 0, false}, IntroCase{1, 1, false}),
                         test::PrintedName());

// A null `code` means that no save file may exist afterwards, which is how an unpaid win shows
// that it wrote nothing.
struct RewardCase {
    FirstWin win;
    int chapter1;  // the counts before the win
    int chapter2;
    int coins;
    bool paid;
    const char* code;  // the save file afterwards, or none
};

void PrintTo(const RewardCase& row, std::ostream* os) {
    *os << "chapter " << row.win.chapter << " level " << row.win.level << " cs=" << row.chapter1
        << "," << row.chapter2 << " coin=" << row.coins;
}

class FirstWinReward : public ::testing::TestWithParam<RewardCase>, protected test::Playground {};

// Both chapters' counts are set before every win, so that the saved code also shows whether the
// other chapter's progress was kept.
TEST_P(FirstWinReward, PaysAndSavesOnlyTheFirstWinKeepingTheOtherChapter) {
    const RewardCase& row = GetParam();
    cs[1] = row.chapter1;
    cs[2] = row.chapter2;
    coin = row.coins;
    ac[1] = 1;
    EXPECT_EQ(first_win_reward(term, row.win), row.paid);
    EXPECT_EQ(term.shows("恭喜获得:[金币]x" + std::to_string(row.win.coins)), row.paid);
    EXPECT_EQ(coin, row.coins + (row.paid ? row.win.coins : 0));
    // The count to compare is that of the chapter won. A paid win sets it to the level; an unpaid
    // one leaves it, so beating level 2 again at a count of 5 does not take progress back to 2.
    const int before = row.win.chapter == 1 ? row.chapter1 : row.chapter2;
    EXPECT_EQ(cs[row.win.chapter], row.paid ? row.win.level : before);
    // The null test has to come first: comparing a string with a null const char* is undefined.
    if (row.code) {
        EXPECT_EQ(saved(), row.code);
    } else {
        EXPECT_EQ(saved(), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wins, FirstWinReward,
    ::testing::Values(RewardCase{chapter1_win(1), 0, 0, 0, true, "Ba200"},
                      RewardCase{chapter1_win(2), 1, 0, 10, true, "Cb200"},
                      RewardCase{chapter1_win(3), 2, 0, 55, true, "Gc200"},
                      RewardCase{chapter1_win(7, 20), 6, 0, 60, true, "Ig200"},
                      RewardCase{FirstWin{2, 1, 15}, 7, 0, 80, true, "Jg20a"},
                      // a typed code can hold chapter-2 progress: a chapter-1 win keeps it
                      RewardCase{chapter1_win(1), 0, 1, 0, true, "Ba20a"},
                      RewardCase{chapter1_win(1), 1, 0, 10, false, nullptr},
                      RewardCase{chapter1_win(2), 5, 0, 10, false, nullptr},
                      RewardCase{FirstWin{2, 1, 15}, 7, 1, 10, false, nullptr}),
    test::PrintedName());

// pay_first_win changes the counts in memory only. What is set between the two calls, here ac[2],
// therefore still gets into the one save that follows.
TEST_F(TurnPieces, PayingAndSavingAreStepsOfTheirOwn) {
    EXPECT_TRUE(pay_first_win(term, chapter1_win(1)));
    EXPECT_EQ(saved(), std::nullopt);
    ac[2] = 1;
    save_progress(term);
    EXPECT_EQ(saved(), "Ba400");
}

// With a plain file named "file" in the way, the folder of that name cannot be made and the write
// fails. The win still counts as paid and the coins stay; the player gets the code as the last
// line on the screen instead.
TEST_F(TurnPieces, ASaveThatCannotBeWrittenShowsTheCodeInRed) {
    { std::ofstream blocker("file"); }  // a file where the save folder should be
    EXPECT_TRUE(first_win_reward(term, chapter1_win(1)));
    EXPECT_EQ(coin, 10);
    const std::vector<std::string> lines = term.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Ba000"), std::string::npos);
    EXPECT_EQ(term.attribute_of(lines.back()), 0xC);
}

// The chaser's place is a FarPos because it may leave the range of an int, as in the row that ends
// at column 2147483649. The player's Pos stays within it.
struct ChaseCase {
    FarPos chaser;
    Pos player;
    FarPos to;
};

void PrintTo(const ChaseCase& row, std::ostream* os) {
    *os << "chaser (" << row.chaser.row << ", " << row.chaser.column << ") player ("
        << row.player.row << ", " << row.player.column << ")";
}

class ChaseStep : public ::testing::TestWithParam<ChaseCase> {};

// The row is settled before the column: from (7, 13) towards (1, 1) the step is to (5, 13), and
// only in row 1 does column 13 become 11. A step is two cells even if the player is one away: from
// row -2147483647 towards -2147483648 it ends at -2147483649. On the same place the column grows
// by two.
TEST_P(ChaseStep, TakesTwoCellsRowsFirstAndRightOnTheSamePlace) {
    EXPECT_EQ(chase_step(GetParam().chaser, GetParam().player), GetParam().to);
}

// Far off the grid the chaser keeps stepping past the range of an int.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChaseStep,
    ::testing::Values(ChaseCase{{7, 13}, {1, 1}, {5, 13}}, ChaseCase{{7, 13}, {9, 1}, {9, 13}},
                      ChaseCase{{1, 13}, {1, 1}, {1, 11}}, ChaseCase{{1, 13}, {1, 20}, {1, 15}},
                      ChaseCase{{1, 1}, {1, 1}, {1, 3}},
                      ChaseCase{{-2147483647, 2147483647}, {20, 3}, {-2147483645, 2147483647}},
                      ChaseCase{{5, 2147483647}, {5, 2147483647}, {5, 2147483649}},
                      ChaseCase{{-2147483647, 5}, {-2147483647 - 1, 5}, {-2147483649, 5}}),
    test::PrintedName());

struct ShotCase {
    const char* chord;
    FarPos target;  // the player stands at (10, 10)
    bool fires;
};

void PrintTo(const ShotCase& row, std::ostream* os) {
    *os << row.chord << " at (" << row.target.row << ", " << row.target.column << ")";
}

class GunShot : public ::testing::TestWithParam<ShotCase>, protected test::Playground {};

// wait_key takes the queued chord before gun_fires_at asks the console about it. From (10, 10),
// Ctrl+D reaches columns 11 and 12 but not 13, nor the player's own cell or the one behind. The
// same key without Ctrl does not fire, and targets near the ends of the int range must not
// overflow the distance.
TEST_P(GunShot, HitsOnlyInLineOneOrTwoCellsAwayInTheChordsDirection) {
    term.press(GetParam().chord);
    term.wait_key();
    EXPECT_EQ(gun_fires_at(term, {10, 10}, GetParam().target), GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(
    Chords, GunShot,
    ::testing::Values(ShotCase{"^D", {10, 11}, true}, ShotCase{"^D", {10, 12}, true},
                      ShotCase{"^D", {10, 13}, false}, ShotCase{"^D", {10, 10}, false},
                      ShotCase{"^D", {10, 9}, false}, ShotCase{"^A", {10, 8}, true},
                      ShotCase{"^S", {12, 10}, true}, ShotCase{"^S", {11, 11}, false},
                      ShotCase{"^W", {9, 10}, true}, ShotCase{"^W", {11, 10}, false},
                      ShotCase{"D", {10, 11}, false}, ShotCase{"^D", {10, 2147483647}, false},
                      ShotCase{"^W", {-2147483647, 10}, false}),
    test::PrintedName());

}  // namespace
}  // namespace kf
