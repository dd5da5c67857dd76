/*
 * Drives level 5, a dark maze of 10 by 30 cells, with scripted presses and checks what the player
 * sees, how the monster moves and how the three endings pay. Routes are chained from cell to cell.
 * In easy and normal mode the torch brings the key, and the key opens the wall below the door; a
 * wake cell sets the monster moving from the following turn on. Before cells are read,
 * grid_starts_at must be given the number of hint lines above the grid, because that number
 * changes with the hint.
 */
#include <algorithm>
#include <cstdlib>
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

constexpr std::string_view intro =
    "你来到了一个黑暗的空间,你根本看不清前面有什么东西, 回去的路也被阻断了,你只能在黑暗中继续探索 "
    "你只能看到以自己为中心一定范围内的路况 你只能尽可能快地离开了...";
constexpr std::string_view hint_chased = "你发现了一只怪物,怪物也发现了你...";
constexpr std::string_view hint_torch = "你拾取了道具:手电筒x1,你可以看到更大范围内的物品了...";
constexpr std::string_view hint_key = "你拾取了道具:钥匙x1\n快去寻找通关的大门吧!";
constexpr std::string_view hint_gun_owner =
    "看来你也不是第一次玩了,既然你已经买下了枪械,就快去和怪物决一死战吧!";
constexpr std::string_view blast = "炸";
constexpr std::string_view gun_text =
    "你用能量弹枪发射的能量光束炸毁了整个矩阵,怪物也随之被打飞 "
    "恭喜该名二周目玩家获得成就:['钞'能力的力量!] 已对玩家发送金币奖励";
constexpr std::string_view caught_text = "你被怪物抓住了 过关失败";
constexpr std::string_view caught_closing = "按下任意键返回首页";
constexpr std::string_view win_text =
    "在你的不懈努力下,终于找到了这个矩阵的出口 你赶紧推开大门,耀眼的阳光瞬间穿透了整个矩阵 "
    "你赶紧大步迈了出去...";
constexpr std::string_view achievement_line = "恭喜获得成就:[极限拉扯I] !";
constexpr std::string_view reward = "恭喜获得:[金币]x10";

// Easy and normal mode: down column 1 through the false wall onto the torch,
// then to the key it puts at (1, 10), then round to the door at (1, 28).
const std::string to_the_torch = "SSSSSSS";
// From (8, 1) up to (6, 1), by way of (4, 3) and (3, 7) to the top row and along it to (1, 10). It
// keeps away from (8, 3), where normal mode closes the wall behind the player.
const std::string torch_to_key = "WWDDWWDWDDDWWDDD";
// Passes (4, 10), right above the wake cell, and turns up again, so the monster stays asleep. The
// closing WW goes from (3, 28) through the opened wall at (2, 28) to the door.
const std::string key_to_door = "AAASSDSDDWDWDWDDDDSSSSDDDWWWDDDDDSSSDDWWDDWW";
// From the key down to the wake cell at (5, 10).
const std::string key_to_wake_cell = "AAASSDSDDS";
// From the start to (4, 10), above the wake cells; one S more wakes the
// monster (and takes the key there in hard mode).
const std::string above_the_wake_cells = "DDDDDDSSDSDD";
// From the wake cell to the door, with the monster smashing its way after.
const std::string flight = "DSDSDWDDDDDDWDDDDWDDSDDWDDWDWW";
// After the wake: up, so that the monster comes two rows nearer; then the
// S of Ctrl+S steps down first and the monster is one row away.
const std::string shot_from_above = "W[^S].";
// Hard mode: the monster has smashed its way to (4, 28), the east edge.
const std::string flight_to_the_east_edge = "DSDSDWDDDDDDWDDDDWDDSDDWDD.";

// A plain won flag is not enough, because the gun ending pays coins as a win does but leaves the
// level unpassed.
enum class End { won, caught, gun };

struct DarkWay {
    Way way;
    End end;
    bool monster_moved;  // achievement 2 on a first win
};

void PrintTo(const DarkWay& row, std::ostream* os) {
    *os << row.way.name;
}

// Levels 1 to 4 are passed, with their coins.
class Level5Play : protected test::Playground {
  protected:
    Level5Play() {
        cs[1] = 4;
        coin = 40;
    }

    // Counts waits of exactly 1000 ms, so pauses of another length do not disturb the result.
    int one_second_waits() const {
        return static_cast<int>(
            std::count(term.sleeps().begin(), term.sleeps().end(), Millis(1000)));
    }
};

class Level5 : public ::testing::Test, protected Level5Play {};

class Level5Way : public ::testing::TestWithParam<DarkWay>, protected Level5Play {};

TEST_P(Level5Way, EndsWithItsTextAndPaysAsItsEndingSays) {
    const DarkWay& row = GetParam();
    const Way& way = row.way;
    set_difficulty(way.difficulty);
    ASSERT_TRUE(play(case5, "." + way.route + "."));
    // A press left over would mean that the level ended earlier than the route expects.
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_TRUE(typed(std::string(intro) + "  按任意键继续游戏"));
    EXPECT_TRUE(typed(way.ending));
    switch (row.end) {
        case End::won:
            // The save of the first win is written after achievement 2 is set.
            expect_paid(50, 5, row.monster_moved ? "Fe200" : "Fe000");
            EXPECT_EQ(ac[1], row.monster_moved ? 1 : 0);
            EXPECT_EQ(term.shows(achievement_line), row.monster_moved);
            if (row.monster_moved) {
                EXPECT_EQ(term.attribute_of(achievement_line), 0xA);
                // The order is tested too: the reward, an empty line, then the achievement.
                const std::string after_reward =
                    std::string(reward) + "\n\n" + std::string(achievement_line) + "\n";
                EXPECT_NE(term.output().find(after_reward), std::string::npos);
            }
            break;
        case End::caught:
            EXPECT_TRUE(term.shows(caught_closing));
            expect_unpaid(40, 4);
            break;
        case End::gun:
            // Ten coins are added to the 40, but the level stays at 4.
            expect_paid(50, 4, std::nullopt);
            EXPECT_EQ(ac[2], 1);
            // The coins and achievement 3 go with the next save code.
            EXPECT_EQ(progress_code(), "Fd400");
            EXPECT_EQ(one_second_waits(), 2);
            break;
    }
    // Stands after the switch so that a win or a capture that sets achievement 3 fails as well.
    EXPECT_EQ(ac[2], row.end == End::gun ? 1 : 0);
}

// The monster sleeps at (8, 10). An S from (4, 10) wakes it, and a second S takes the player to
// (6, 10), where its first move of two cells ends: caught. In hard mode the key lies on the wake
// cell itself, so that route skips the torch and goes straight into the flight. The gun rows work
// without set_has_gun.
INSTANTIATE_TEST_SUITE_P(
    WaysThrough, Level5Way,
    ::testing::Values(
        DarkWay{
            {"EasyTorchKeyAndDoor", 1, to_the_torch + torch_to_key + key_to_door, win_text, true},
            End::won,
            false},
        DarkWay{{"EasyFleeTheMonsterToTheDoor", 1,
                 to_the_torch + torch_to_key + key_to_wake_cell + flight, win_text, true},
                End::won,
                true},
        DarkWay{{"EasyCaughtBelowTheWakeCell", 1, above_the_wake_cells + "SS", caught_text, false},
                End::caught,
                false},
        DarkWay{{"EasyGunWithoutTheGunBought", 1, above_the_wake_cells + "S" + shot_from_above,
                 gun_text, false},
                End::gun,
                false},
        DarkWay{
            {"NormalTorchKeyAndDoor", 2, to_the_torch + torch_to_key + key_to_door, win_text, true},
            End::won,
            false},
        DarkWay{{"NormalFleeTheMonsterToTheDoor", 2,
                 to_the_torch + torch_to_key + key_to_wake_cell + flight, win_text, true},
                End::won,
                true},
        DarkWay{
            {"NormalCaughtBelowTheWakeCell", 2, above_the_wake_cells + "SS", caught_text, false},
            End::caught,
            false},
        DarkWay{{"NormalGun", 2, above_the_wake_cells + "S" + shot_from_above, gun_text, false},
                End::gun,
                false},
        DarkWay{{"HardKeyWakesTheMonsterFleeToTheDoor", 3, above_the_wake_cells + "S" + flight,
                 win_text, true},
                End::won,
                true},
        DarkWay{{"HardCaughtBelowTheKey", 3, above_the_wake_cells + "SS", caught_text, false},
                End::caught,
                false},
        DarkWay{{"HardGun", 3, above_the_wake_cells + "S" + shot_from_above, gun_text, false},
                End::gun,
                false},
        // On the monster's cell at column 28 the monster cannot step right:
        // it stays on the player.
        DarkWay{{"HardMonsterAtTheEastEdgeStaysAndCatches", 3,
                 above_the_wake_cells + "S" + flight_to_the_east_edge + "D", caught_text, false},
                End::caught,
                false}),
    [](const ::testing::TestParamInfo<DarkWay>& info) { return std::string(info.param.way.name); });

struct Window {
    const char* name;
    int difficulty;
    std::string route;
    Pos player;
    // Cells seen in each direction: 1, 3 and 5 give squares of 3, 7 and 11 cells a side.
    int radius;
    int hint_lines;
    // Only views its text, so it must point to a constant that outlives the row, not to a
    // temporary string.
    std::string_view hint;
};

void PrintTo(const Window& row, std::ostream* os) {
    *os << row.name;
}

class Level5Window : public ::testing::TestWithParam<Window>, protected Level5Play {};

TEST_P(Level5Window, ShowsTheSquareAroundThePlayerAndQuestionMarksElsewhere) {
    const Window& row = GetParam();
    set_difficulty(row.difficulty);
    set_stories_shown(false);
    EXPECT_FALSE(play(case5, row.route));
    grid_starts_at(row.hint_lines);
    if (!row.hint.empty()) {
        EXPECT_EQ(term.lines().front(), row.hint);
        EXPECT_EQ(term.attribute_of(row.hint), 0xD);
    }
    EXPECT_EQ(player(), row.player);
    for (int line = 0; line < 10; ++line) {
        for (int column = 0; column < 30; ++column) {
            // The grid's edges cut the square: from (8, 1) with radius 3, only rows 5 to 9 and
            // columns 0 to 4 are in sight.
            const bool seen = std::abs(line - row.player.row) <= row.radius &&
                              std::abs(column - row.player.column) <= row.radius;
            const test::Cell shown = cell({line, column});
            // Tests both directions: a cell in the dark must be a question mark in 0x8, and a cell
            // in sight must not be.
            EXPECT_EQ(shown.glyph == "?" && shown.attribute == 0x8, !seen)
                << line << ", " << column;
        }
    }
}

// The same route to (8, 1) gives radius 3 in easy and normal mode but 1 in hard mode. Once the
// monster is awake the radius is 5, even though these routes never pick up the torch.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Level5Window,
    ::testing::Values(Window{"ThreeByThreeAtTheStart", 2, "", {1, 1}, 1, 0, ""},
                      Window{"SevenBySevenWithTheTorch", 1, to_the_torch, {8, 1}, 3, 1, hint_torch},
                      Window{"NormalTorchToo", 2, to_the_torch, {8, 1}, 3, 1, hint_torch},
                      Window{"HardHasNoTorch", 3, to_the_torch, {8, 1}, 1, 0, ""},
                      Window{"ElevenByElevenWithTheMonsterAwake",
                             1,
                             above_the_wake_cells + "S",
                             {5, 10},
                             5,
                             1,
                             hint_chased},
                      Window{"HardKeyWakesTheMonsterAtOnce",
                             3,
                             above_the_wake_cells + "S",
                             {5, 10},
                             5,
                             1,
                             hint_chased}),
    test::RowName{});

TEST_F(Level5, FirstFrameShowsTheCornerOfTheMaze) {
    set_stories_shown(false);
    EXPECT_FALSE(play(case5, ""));
    EXPECT_EQ(term.clears(), 3);  // the intro's, the entry's and the frame's
    grid_starts_at(0);
    EXPECT_EQ(cell({0, 0}).glyph, "墙");
    EXPECT_EQ(cell({0, 0}).attribute, 0xA);
    EXPECT_EQ(cell({1, 1}).glyph, "我");
    EXPECT_EQ(cell({1, 1}).attribute, 0x7);
    EXPECT_EQ(cell({1, 2}).glyph, " ");
    EXPECT_EQ(cell({2, 2}).glyph, "墙");
}

TEST_F(Level5, TheTorchPutsTheKeyAtTheTopOfTheMaze) {
    set_difficulty(1);
    set_stories_shown(false);
    // Leaves off the last D, because a step onto (1, 10) would take the key before it could be
    // seen.
    EXPECT_FALSE(play(case5, to_the_torch + torch_to_key.substr(0, torch_to_key.size() - 1)));
    grid_starts_at(1);
    EXPECT_EQ(player(), (Pos{1, 9}));
    EXPECT_EQ(cell({1, 10}).glyph, "钥");
    EXPECT_EQ(cell({1, 10}).attribute, 0x6);
}

TEST_F(Level5, TheKeyOpensTheWallUnderTheDoor) {
    set_difficulty(1);
    set_stories_shown(false);
    // Without the last two W the play stops at (3, 28). The door is two rows up, so it takes the
    // torch's radius of 3 to see it.
    EXPECT_FALSE(
        play(case5, to_the_torch + torch_to_key + key_to_door.substr(0, key_to_door.size() - 2)));
    const std::vector<std::string> hint = test::lines_of(hint_key);
    const std::vector<std::string> shown = term.lines();
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 2), hint);
    EXPECT_EQ(term.attribute_of(hint[1]), 0x6);
    // The key's hint has two lines, which puts the grid one line lower than the torch's hint does.
    grid_starts_at(2);
    EXPECT_EQ(player(), (Pos{3, 28}));
    EXPECT_EQ(cell({2, 28}).glyph, " ");
    EXPECT_EQ(cell({1, 28}).glyph, "门");
    EXPECT_EQ(cell({1, 28}).attribute, 0x9);
}

struct Trap {
    int difficulty;
    std::string_view wall_glyph;  // at (8, 2) once the player stands at (8, 3)
};

void PrintTo(const Trap& row, std::ostream* os) {
    *os << "difficulty " << row.difficulty;
}

class Level5Trap : public ::testing::TestWithParam<Trap>, protected Level5Play {};

TEST_P(Level5Trap, ClosesRowEightBehindThePlayerInNormalModeOnly) {
    set_difficulty(GetParam().difficulty);
    set_stories_shown(false);
    // DD leads from the torch's cell to (8, 3). The cell at (8, 2) is then right beside the player
    // and in sight even with hard mode's radius of 1.
    EXPECT_FALSE(play(case5, to_the_torch + "DD"));
    grid_starts_at(GetParam().difficulty == 3 ? 0 : 1);
    EXPECT_EQ(player(), (Pos{8, 3}));
    EXPECT_EQ(cell({8, 2}).glyph, GetParam().wall_glyph);
}

INSTANTIATE_TEST_SUITE_P(Modes, Level5Trap,
                         ::testing::Values(Trap{1, " "}, Trap{2, "墙"}, Trap{3, " "}),
                         test::PrintedName());

struct MonsterPath {
    const char* name;
    std::string after_wake;  // from the wake cell at (5, 10), easy mode
    Pos player;
    Pos monster;
    std::vector<Pos> cleared;  // walls and cells the monster has crossed
};

void PrintTo(const MonsterPath& row, std::ostream* os) {
    *os << row.name;
}

class Level5Monster : public ::testing::TestWithParam<MonsterPath>, protected Level5Play {};

TEST_P(Level5Monster, MovesTwoCellsATurnAndClearsWhatItCrosses) {
    const MonsterPath& row = GetParam();
    set_difficulty(1);
    set_stories_shown(false);
    EXPECT_FALSE(play(case5, above_the_wake_cells + "S" + row.after_wake));
    EXPECT_EQ(term.lines().front(), hint_chased);
    grid_starts_at(1);
    EXPECT_EQ(player(), row.player);
    EXPECT_EQ(cell(row.monster).glyph, "怪");
    EXPECT_EQ(cell(row.monster).attribute, 0x7);
    EXPECT_EQ(cell({8, 10}).glyph, row.monster == (Pos{8, 10}) ? "怪" : " ");
    for (const Pos place : row.cleared) {
        EXPECT_EQ(cell(place).glyph, " ") << place.row << ", " << place.column;
    }
}

// The monster can overshoot. In three idle turns it goes from row 8 to row 6, past the player in
// row 5 to row 4, and back to row 6; its moves end on even rows, so the waiting player is not
// caught. In DSDSD one S and one D bring no movement, since the player ends just one row down and
// two columns right of (5, 10).
INSTANTIATE_TEST_SUITE_P(
    Paths, Level5Monster,
    ::testing::Values(
        MonsterPath{"AsleepUntilTheTurnAfterTheWake", "", {5, 10}, {8, 10}, {}},
        MonsterPath{"SwingsAroundAPlayerOnAnOddRow", "...", {5, 10}, {6, 10}, {{4, 10}, {7, 10}}},
        // The player steps onto the monster's cell: not caught, and the
        // monster smashes the wall to its right on its way.
        MonsterPath{"GoesRightFromUnderThePlayer", "WSW", {4, 10}, {4, 12}, {{4, 11}, {5, 10}}},
        MonsterPath{"SmashesWallsOnItsWay", "DSDSD", {6, 12}, {6, 14}, {{6, 11}, {6, 13}}}),
    test::RowName{});

struct Shot {
    const char* name;
    std::string after_wake;
    bool fires;
};

void PrintTo(const Shot& row, std::ostream* os) {
    *os << row.name;
}

class Level5Shot : public ::testing::TestWithParam<Shot>, protected Level5Play {};

TEST_P(Level5Shot, MovesFirstThenTestsTheChordAgainstTheMonster) {
    const Shot& row = GetParam();
    set_difficulty(1);
    set_stories_shown(false);
    EXPECT_FALSE(play(case5, above_the_wake_cells + "S" + row.after_wake));
    // The gun and win texts contain this character too, but the play stops before an ending, so
    // here it stands for the beam.
    bool beam = false;
    for (const std::string& line : term.lines()) {
        beam = beam || line.find("光") != std::string::npos;
    }
    EXPECT_EQ(beam, row.fires);
}

// Distance and direction are judged after the step. The first chord goes from (5, 10) to (6, 10),
// two rows from the monster at (8, 10), and fires. After a W the monster is at (6, 10): Ctrl+S
// brings the player back to (5, 10), one row away, and fires, while Ctrl+W goes up and points away
// from it.
INSTANTIATE_TEST_SUITE_P(Chords, Level5Shot,
                         ::testing::Values(
                             // Three rows away before the step, two after it.
                             Shot{"ThreeAwayAndTheStepBringsItInRange", "[^S]", true},
                             Shot{"TwoAwayAndTheStepMakesItOne", "W[^S]", true},
                             // Directly above: the W steps onto the monster's cell.
                             Shot{"NextToItTheStepLandsOnTheMonster", "WS[^W]", false},
                             Shot{"AChordAwayFromTheMonsterMisses", "W[^W]", false},
                             Shot{"AMoveWithoutCtrlFiresNothing", "WS", false}),
                         test::RowName{});

TEST_F(Level5, TheBeamFillsTheCellsAroundTheMonsterAndStopsIt) {
    set_difficulty(1);
    set_stories_shown(false);
    // S wakes the monster, W goes up while it comes to (6, 10), and the chord steps back to (5,
    // 10). The monster would move two cells in that turn, so finding it still at (6, 10) shows
    // that the hit stopped it.
    EXPECT_FALSE(play(case5, above_the_wake_cells + "SW[^S]"));
    grid_starts_at(1);
    EXPECT_EQ(player(), (Pos{5, 10}));
    EXPECT_EQ(cell({6, 10}).glyph, "怪");
    // Eight cells surround the monster and the player stands on one of them, (5, 10), which leaves
    // seven for the beam.
    for (const Pos place :
         {Pos{5, 9}, Pos{5, 11}, Pos{6, 9}, Pos{6, 11}, Pos{7, 9}, Pos{7, 10}, Pos{7, 11}}) {
        EXPECT_EQ(cell(place).glyph, "光") << place.row << ", " << place.column;
        EXPECT_EQ(cell(place).attribute, 0xB);
    }
    // The wait comes in the turn after the shot, which this play does not reach.
    EXPECT_TRUE(term.sleeps().empty());
}

TEST_F(Level5, GunEndingShowsTheBlastForASecond) {
    set_difficulty(1);
    set_stories_shown(false);
    // The dot inside shot_from_above plays the turn after the shot; the one added here answers the
    // closing prompt.
    ASSERT_TRUE(play(case5, above_the_wake_cells + "S" + shot_from_above + "."));
    std::string blast_row;
    for (int column = 0; column < 30; ++column) blast_row += blast;
    std::string blast_screen;
    // Ten rows of 30 glyphs with their line breaks, joined because the blast is looked for as one
    // piece in a single run of one colour.
    for (int line = 0; line < 10; ++line) blast_screen += blast_row + "\n";
    bool shown = false;
    for (const test::ColourRun& run : term.runs()) {
        shown = shown || (run.attribute == 0xB && run.text.find(blast_screen) != std::string::npos);
    }
    EXPECT_TRUE(shown);
    const std::vector<Millis>& sleeps = term.sleeps();
    ASSERT_GE(sleeps.size(), 2U);
    EXPECT_EQ(sleeps[0], Millis(1000));  // after the beam's turn
    EXPECT_EQ(sleeps[1], Millis(1000));  // the blast
}

TEST_F(Level5, GunEndingPaysOnEveryPlay) {
    // Starts as a player who has already passed level 5 and won achievement 3. The coins must
    // still go from 50 to 60, although nothing new is won.
    cs[1] = 5;
    coin = 50;
    ac[2] = 1;
    set_stories_shown(false);
    ASSERT_TRUE(play(case5, above_the_wake_cells + "S" + shot_from_above + "."));
    EXPECT_TRUE(typed(gun_text));
    expect_paid(60, 5, std::nullopt);
}

TEST_F(Level5, AGunOwnerIsToldToFightTheMonster) {
    // The hint must be there in the first frame, before a press; without the gun that frame has no
    // hint line at all.
    set_has_gun(true);
    set_stories_shown(false);
    EXPECT_FALSE(play(case5, ""));
    EXPECT_EQ(term.lines().front(), hint_gun_owner);
    EXPECT_EQ(term.attribute_of(hint_gun_owner), 0xB);
}

TEST_F(Level5, TheAchievementLineIsWrittenAgainWhenAlreadyWon) {
    ac[1] = 1;
    set_difficulty(1);
    set_stories_shown(false);
    // The route has to wake the monster, because a win with the monster asleep shows no
    // achievement line.
    ASSERT_TRUE(play(case5, to_the_torch + torch_to_key + key_to_wake_cell + flight + "."));
    EXPECT_TRUE(term.shows(achievement_line));
    expect_paid(50, 5, "Fe200");
}

}  // namespace
}  // namespace kf
