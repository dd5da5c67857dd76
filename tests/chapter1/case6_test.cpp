#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "chapter1/chapter1.h"
#include "shell/state.h"
#include "support/case_names.h"
#include "support/chapter1_fixture.h"

namespace kf {
namespace {

using test::Way;
using namespace std::chrono_literals;

constexpr std::string_view intro =
    "你从黑暗里冲了出来,来到了另一个矩阵里 "
    "你发现矩阵对面有一个电梯,你想赶紧跑过去 "
    "不知为什么,你有一种不好的预感...";
constexpr std::string_view spiked_text = "你被突然出现的尖刺扎成了刺猬";

// Easy mode: down column 1 through the dark wall, along row 8 through the
// false walls, and down into the elevator door.
const std::string along_row_eight =
    "SSSDSSASS"
    "DDDDDDDDDDD"
    "S";
// Normal and hard mode: into the top wall, onto the top door, which throws
// the player to (6, 11), then round to the elevator door.
const std::string into_the_top_wall = "DDDDW";
const std::string through_the_top_door = into_the_top_wall +
                                         "D"
                                         "DDSSAS";
// The same with one turn standing at (8, 13): the monster steps from (10, 13)
// to (8, 15), past the right edge.
const std::string to_the_right_edge = into_the_top_wall +
                                      "D"
                                      "DDSS";
const std::string monster_past_the_edge = to_the_right_edge +
                                          "."
                                          "AS";

// Levels 1 to 5 are passed, with their coins; the grid is the first thing
// on screen.
class Level6Play : protected test::Playground {
  protected:
    Level6Play() {
        cs[1] = 5;
        coin = 50;
        grid_starts_at(0);
    }
};

class Level6 : public ::testing::Test, protected Level6Play {};

class Level6Way : public ::testing::TestWithParam<Way>, protected Level6Play {};

// Every way ends in the elevator: three frames a second apart with no key
// press, then the reward and a wait. There is no win text.
TEST_P(Level6Way, RidesTheElevatorAndPaysTheFirstWin) {
    const Way& way = GetParam();
    set_difficulty(way.difficulty);
    ASSERT_TRUE(play(case6, "." + way.route + "."));
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_TRUE(typed(std::string(intro) + " \n按任意键继续游戏"));
    const std::vector<Millis>& sleeps = term.sleeps();
    ASSERT_GE(sleeps.size(), 3U);
    EXPECT_EQ(std::vector<Millis>(sleeps.end() - 3, sleeps.end()),
              (std::vector<Millis>{1000ms, 1000ms, 1000ms}));
    EXPECT_EQ(player(), (Pos{13, 12}));
    expect_paid(60, 6, "Gf000");
}

INSTANTIATE_TEST_SUITE_P(
    WaysThrough, Level6Way,
    ::testing::Values(Way{"EasyAlongRowEight", 1, along_row_eight, "", true},
                      Way{"NormalThroughTheTopDoor", 2, through_the_top_door, "", true},
                      Way{"HardThroughTheTopDoor", 3, through_the_top_door, "", true},
                      Way{"NormalMonsterPastTheRightEdge", 2, monster_past_the_edge, "", true}),
    test::RowName{});

// What one frame of the ride shows.
struct RideFrame {
    std::optional<Pos> player;
    std::string door;   // the car's door, one row above the player
    std::string below;  // the cell below the player
    bool monster_or_spikes;
};

TEST_F(Level6, RideSinksTheCarARowASecondWithoutMonsterOrSpikes) {
    set_difficulty(2);
    set_stories_shown(false);
    std::vector<RideFrame> frames;
    term.on_sleep = [&](Millis slept) {
        if (slept != 1000ms) return;
        const Pos at = player().value_or(Pos{});
        frames.push_back({player(), cell({at.row - 1, at.column}).glyph,
                          cell({at.row + 1, at.column}).glyph,
                          term.shows("怪") || term.shows("刺")});
    };
    ASSERT_TRUE(play(case6, through_the_top_door + "."));
    ASSERT_EQ(frames.size(), 3U);
    // Frame 1: the shaft's top closed, the car's door above the player, the
    // car's floor below.
    EXPECT_EQ(frames[0].player, (Pos{11, 12}));
    EXPECT_EQ(frames[0].door, "门");
    EXPECT_EQ(frames[0].below, " ");
    EXPECT_EQ(frames[1].player, (Pos{12, 12}));
    EXPECT_EQ(frames[1].door, "门");
    EXPECT_EQ(frames[1].below, " ");
    EXPECT_EQ(frames[2].player, (Pos{13, 12}));
    EXPECT_EQ(frames[2].door, "门");
    EXPECT_EQ(frames[2].below, "墙");  // the floor of row 14
    for (const RideFrame& frame : frames) EXPECT_FALSE(frame.monster_or_spikes);
    // The last frame as it stays under the reward line.
    EXPECT_EQ(cell({12, 12}).attribute, 0x9);
    EXPECT_EQ(cell({9, 12}).glyph, "墙");
    EXPECT_EQ(cell({9, 12}).attribute, 0xA);
    EXPECT_EQ(cell({12, 11}).attribute, 0x9);
    EXPECT_EQ(cell({13, 11}).glyph, "墙");
    EXPECT_EQ(cell({10, 12}).glyph, " ");
}

TEST_F(Level6, FirstFrameShowsTheMazeWithoutAHintLine) {
    set_stories_shown(false);
    EXPECT_FALSE(play(case6, ""));
    EXPECT_EQ(player(), (Pos{1, 1}));
    EXPECT_EQ(cell({0, 6}).glyph, "门");
    EXPECT_EQ(cell({0, 6}).attribute, 0x9);
    EXPECT_EQ(cell({2, 1}).attribute, 0x2);  // the dark false wall
    EXPECT_EQ(cell({8, 3}).glyph, "墙");     // a false wall, drawn as a wall
    EXPECT_EQ(cell({8, 3}).attribute, 0xA);
    EXPECT_EQ(cell({9, 11}).attribute, 0x9);  // the elevator
    EXPECT_EQ(cell({6, 9}).glyph, "怪");
    EXPECT_EQ(cell({6, 9}).attribute, 0xC);
}

TEST_F(Level6, SprungSpikeHidesThePlayerAndSaysSo) {
    set_difficulty(1);
    set_stories_shown(false);
    EXPECT_FALSE(play(case6, "DDDDD"));
    EXPECT_EQ(player(), std::nullopt);
    EXPECT_EQ(cell({1, 6}).glyph, "刺");
    EXPECT_EQ(cell({1, 6}).attribute, 0x8);
    EXPECT_EQ(term.attribute_of(spiked_text), 0xD);
}

TEST_F(Level6, SprungSpikeSendsThePlayerBackAndStays) {
    set_difficulty(1);
    set_stories_shown(false);
    EXPECT_FALSE(play(case6,
                      "DDDDD"
                      "."));
    EXPECT_EQ(player(), (Pos{1, 1}));
    EXPECT_EQ(cell({1, 6}).glyph, "刺");
    EXPECT_FALSE(term.shows(spiked_text));
}

struct FloorTrap {
    const char* name;
    int difficulty;
    std::string route;
    Pos thrown_to;
};

void PrintTo(const FloorTrap& row, std::ostream* os) {
    *os << row.name;
}

class Level6FloorTrap : public ::testing::TestWithParam<FloorTrap>, protected Level6Play {};

TEST_P(Level6FloorTrap, ThrowsThePlayerBackAndWallsItselfOff) {
    const FloorTrap& row = GetParam();
    set_difficulty(row.difficulty);
    set_stories_shown(false);
    EXPECT_FALSE(play(case6, row.route));
    EXPECT_EQ(player(), row.thrown_to);
    EXPECT_EQ(cell({6, 5}).glyph, " ");
    for (int column = 5; column <= 7; ++column) {
        EXPECT_EQ(cell({7, column}).glyph, "墙") << column;
        EXPECT_EQ(cell({7, column}).attribute, 0xA) << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, Level6FloorTrap,
                         ::testing::Values(FloorTrap{"EasyUpFromRowEight",
                                                     1,
                                                     "SSSDSSASS"
                                                     "DDDDD"
                                                     "W",
                                                     {6, 6}},
                                           FloorTrap{"EasyDownFromRowSix",
                                                     1,
                                                     "SSSDDDDDDD"
                                                     "SSAA"
                                                     "S",
                                                     {6, 6}},
                                           FloorTrap{"NormalDownFromRowSix",
                                                     2,
                                                     "DDDDWD"
                                                     "WWWAASASSA"
                                                     "S",
                                                     {6, 7}}),
                         test::RowName{});

TEST_F(Level6, EasyTurnTrapClosesTheWayDownAndOpensRowEight) {
    set_difficulty(1);
    set_stories_shown(false);
    EXPECT_FALSE(play(case6, "SSSDDDDDDDDWDDSSSDD"));
    EXPECT_EQ(player(), (Pos{6, 13}));
    EXPECT_EQ(cell({7, 13}).glyph, "墙");
    EXPECT_EQ(cell({8, 7}).glyph, " ");
    EXPECT_EQ(cell({8, 8}).glyph, " ");
    EXPECT_EQ(cell({8, 5}).glyph, "墙");
}

TEST_F(Level6, NormalModeHasNoTurnTrap) {
    set_stories_shown(false);
    // Through the top door to (6, 11), then right to (6, 13).
    EXPECT_FALSE(play(case6, into_the_top_wall + "D"
                                                 "DD"));
    EXPECT_EQ(player(), (Pos{6, 13}));
    EXPECT_EQ(cell({7, 13}).glyph, " ");
    EXPECT_EQ(cell({8, 7}).glyph, "墙");
}

struct TopWall {
    const char* name;
    int difficulty;
    std::string route;
    Pos player;
};

void PrintTo(const TopWall& row, std::ostream* os) {
    *os << row.name;
}

class Level6TopWall : public ::testing::TestWithParam<TopWall>, protected Level6Play {};

TEST_P(Level6TopWall, OpensOnlyInNormalAndHardMode) {
    const TopWall& row = GetParam();
    set_difficulty(row.difficulty);
    set_stories_shown(false);
    EXPECT_FALSE(play(case6, row.route));
    EXPECT_EQ(player(), row.player);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Level6TopWall,
    ::testing::Values(TopWall{"EasyWStaysBelow", 1, into_the_top_wall, {1, 5}},
                      TopWall{"NormalWEntersTheWall", 2, into_the_top_wall, {0, 5}},
                      TopWall{"NormalTopDoorThrowsAcross", 2, into_the_top_wall + "D", {6, 11}},
                      TopWall{"HardWEntersTheWall", 3, into_the_top_wall, {0, 5}},
                      TopWall{"HardTopDoorThrowsAcross", 3, into_the_top_wall + "D", {6, 11}},
                      TopWall{"NormalWElsewhereStopsAtTheWall", 2, "DDW", {1, 3}}),
    test::RowName{});

TEST_F(Level6, MonsterStepsDiagonallyAndLeavesSpikes) {
    set_stories_shown(false);
    EXPECT_FALSE(play(case6, ".."));
    EXPECT_EQ(cell({2, 5}).glyph, "怪");  // (6, 9), (4, 7), (2, 5)
    EXPECT_EQ(cell({4, 7}).glyph, "刺");
    EXPECT_EQ(cell({4, 7}).attribute, 0x8);
    EXPECT_EQ(cell({6, 9}).glyph, " ");  // its start cell keeps no spike
}

TEST_F(Level6, EasyModeHasNoMonsterAndNoTrail) {
    set_difficulty(1);
    set_stories_shown(false);
    EXPECT_FALSE(play(case6, "...."));
    EXPECT_FALSE(term.shows("怪"));
    EXPECT_FALSE(term.shows("刺"));
}

// The monster leaves a spike at (6, 1) in the fourth turn; the player steps
// on it in the seventh and is sent back to the start. In easy mode the same
// steps are safe.
class Level6Trail : public ::testing::TestWithParam<int>, protected Level6Play {};

TEST_P(Level6Trail, MakesAWayDeadlyOnlyWhereTheMonsterWalks) {
    set_difficulty(GetParam());
    set_stories_shown(false);
    const bool monster = GetParam() > 1;
    EXPECT_FALSE(play(case6, "SSSDSSA"));
    EXPECT_EQ(term.shows(spiked_text), monster);
    EXPECT_EQ(player(), (monster ? std::nullopt : std::optional<Pos>{Pos{6, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Modes, Level6Trail, ::testing::Values(1, 2, 3),
                         test::PrintedName{"difficulty"});

TEST_F(Level6, MonsterPastTheRightEdgeIsNotDrawnAndDropsNoSpike) {
    set_stories_shown(false);
    EXPECT_FALSE(play(case6, to_the_right_edge + "."));
    EXPECT_EQ(player(), (Pos{8, 13}));
    EXPECT_FALSE(term.shows("怪"));
    // No spike at the edge, nor where a row-major index past column 14 lands.
    EXPECT_EQ(cell({8, 14}).glyph, "墙");
    EXPECT_EQ(cell({9, 0}).glyph, "墙");
}

TEST_F(Level6, MonsterComesBackFromPastTheRightEdge) {
    set_stories_shown(false);
    EXPECT_FALSE(play(case6, to_the_right_edge + "."
                                                 "A"));
    EXPECT_EQ(cell({10, 13}).glyph, "怪");
}

}  // namespace
}  // namespace kf
