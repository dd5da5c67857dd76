/*
 * Plays scripted key presses through the boss level and checks the texts, colours, positions and
 * payment that result. Routes are strings joined leg to leg, each starting where the last one
 * ended, so an extra or missing turn also shifts the monster and the spikes on later legs. Screens
 * that pass are copied by a term.on_sleep handler, which has to be set before play; what remains
 * is read afterwards. Tests that read cells first say which line the grid starts on: 3 while the
 * boss sleeps, 4 once rule three has joined the header.
 */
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

using test::Cell;
using test::Way;
using namespace std::chrono_literals;

// The refusal is kept in three pieces because each one is checked for its own colour.
constexpr std::string_view refusal_note = "温馨提示:";
constexpr std::string_view refusal_need = "通过此关需要商品[能量弹枪],请先前往商店购买";
constexpr std::string_view refusal_joke =
    "作者的提醒:这关都叫做boss关了,你以为你赤手空拳可以打败boss吗?上一边去!";
constexpr std::string_view intro =
    "你乘坐电梯来到了下一个矩阵 "
    "这个矩阵比其他的都大了很多,明显不对劲! "
    "你拿起随身携带的装备 "
    "看来,今天肯定要打一场硬仗了...... "
    "温馨提示:此关为boss关,会融合前面所有关卡的特性,请做好准备";
constexpr std::string_view intro_prompt = "按任意键开始挑战!";
constexpr std::string_view rule_one = "规则1:不要捡黄色的子弹!";
// Takes the place of rule two on the third header line once the yellow bullet is picked up, so the
// header grows no longer.
constexpr std::string_view yellow_line =
    "原来,黄色子弹里装的是退弹器,把你的子弹退成了负数(提示:按Ctrl+Z可以重开)";
constexpr std::string_view rule_two = "规则2:触发boss前,不要试图使用任何武器!";
// Shown only after the boss wakes. It adds a fourth header line, which moves the grid down by one.
constexpr std::string_view rule_three = "规则3:不要攻击boss!";
constexpr std::string_view misfire_text =
    "你试图违反规则2使用自己的[能量手枪],结果它炸膛了 你被炸回了重生点";
constexpr std::string_view punishment_text =
    "规则突然变了一个颜色,你被boss一巴掌轰飞了出去 "
    "boss趁机瞬移到了地图外面 "
    "过关失败";
constexpr std::string_view spike_text = "你被boss召唤的尖刺扎到了 过关失败";
constexpr std::string_view caught_text = "你被怪物抓住了";
constexpr std::string_view win_text =
    "正当你为子弹变成负数而懊恼的时候,你发现因为数据越界,你的子弹数变成了无穷大 "
    "你用尽全力干掉了这个boss,身后的尖刺也追了上来 "
    "你赶紧跑进了门里,你掉入了一个大管道内 "
    "这又是哪里?应该怎样才能逃出去呢? "
    "敬请期待:[第二章节:管道追踪]";
constexpr std::string_view back_to_menu = "按任意键返回首页";
constexpr std::string_view go_on = "按任意键继续游戏";

// The texts that end a fail, with the empty line before the closing prompt.
const std::string punished_ending = std::string(punishment_text) + "  " + std::string(back_to_menu);
// A death on the spikes closes with the prompt to go on, while the punishment closes with the one
// that returns to the menu, so the two endings can't share a suffix.
const std::string spiked_ending = std::string(spike_text) + "  " + std::string(go_on);

// Every mode: the monster never lands on the player on these steps.
const std::string to_the_yellow_bullet = "SSSDDDSDDDDSDSSDSDSDDSDSDSSDDDDWDSDSDSD";
// From the yellow bullet into column 21 at row 14, which wakes the boss,
// and on to (17, 24), two rows above the boss.
const std::string yellow_to_the_band =
    "SDSD"
    "D";
// From (14, 21), DDD leads to (14, 24) and SSS to (17, 24).
const std::string yellow_to_above_the_boss = yellow_to_the_band + "DDDSSS";
// Ctrl+S steps to (18, 24), next but one to the boss, and fires.
const std::string overflow_shot = "[^S]";
// The yellow bullet has to come first: it makes the ammo negative, and that is what turns the shot
// into a win. A shot at the boss with the ammo at 0 is punished instead.
const std::string overflow_win = to_the_yellow_bullet + yellow_to_above_the_boss + overflow_shot;
// Past the yellow bullet with the ammo at 0 to (23, 24), below the boss;
// hard mode dodges its monster on a longer way.
const std::string past_the_yellow_bullet = "SSSDDDSDDDDSDSSDSDSDDSDSDSSDDDDWDSDSDSS";
// The route past the bullet differs from the one onto it in its last key alone, S instead of D.
// Changing that key would pick the bullet up and spoil the tests that need an ammo of 0.
const std::string below_the_boss = past_the_yellow_bullet + "DSSDDDDSSSSSSSDDD";
const std::string below_the_boss_hard = past_the_yellow_bullet + "DSSDDDDDSSDSSDSSDSDSDD";
// W goes from (23, 24) to (22, 24), then the chord steps to (21, 24) and fires with the boss one
// cell above.
const std::string shot_from_below = "W[^W]";
// Torch, two blue bullets, down column 3 to (16, 3): one step before the
// band of rows 17 to 23.
const std::string above_the_band = "SSSSSSDDDDSDSSDSASASDSSDSS";
// Into the band at (17, 3), four turns until column 3 is spikes, and back up.
const std::string into_the_spikes = above_the_band +
                                    "S"
                                    "...."
                                    "W";
// Hard mode: the monster catches the player as the boss wakes, which puts
// the player back at (3, 1); two turns on, column 1 is spikes.
const std::string into_the_spikes_hard = above_the_band +
                                         "S"
                                         ".."
                                         "W";

// Levels 1 to 6 are passed, with their coins, and the gun is bought.
class Level7Play : protected test::Playground {
  protected:
    Level7Play() {
        cs[1] = 6;
        coin = 60;
        set_has_gun(true);
    }
    // The screen as it stands at each sleep of this length.
    std::vector<std::string>& frames_at(Millis length) {
        // This replaces any handler set before, so a test uses either frames_at or its own
        // on_sleep. The returned reference is to the fixture's own vector, which fills while play
        // runs.
        term.on_sleep = [this, length](Millis slept) {
            if (slept == length) frames_.push_back(term.screen());
        };
        return frames_;
    }

  private:
    std::vector<std::string> frames_;
};

class Level7 : public ::testing::Test, protected Level7Play {};

class Level7Way : public ::testing::TestWithParam<Way>, protected Level7Play {};

// The leading dot answers the prompt after the intro and the last one answers the closing prompt.
// With no presses left over, the route is known to have ended exactly where it was meant to.
TEST_P(Level7Way, EndsWithItsTextAndOnlyTheOverflowWinPays) {
    const Way& way = GetParam();
    set_difficulty(way.difficulty);
    ASSERT_TRUE(play(case7, "." + way.route + "."));
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_TRUE(typed(std::string(intro) + "  " + std::string(intro_prompt)));
    EXPECT_TRUE(typed(way.ending));
    if (way.won) {
        // The 60 coins from the fixture plus a reward of 20 make 80, and the passed level moves
        // from 6 to 7. A fail leaves both as the fixture set them.
        expect_paid(80, 7, "Ig010", 20);
    } else {
        expect_unpaid(60, 6);
    }
}

// The winning route serves all three difficulties. The two fails need separate hard-mode routes,
// because there the monster gets in the way of the shared ones.
INSTANTIATE_TEST_SUITE_P(
    WaysThrough, Level7Way,
    ::testing::Values(Way{"EasyOverflowWin", 1, overflow_win, win_text, true},
                      Way{"NormalOverflowWin", 2, overflow_win, win_text, true},
                      Way{"HardOverflowWin", 3, overflow_win, win_text, true},
                      Way{"EasyShotWithNoAmmoIsPunished", 1, below_the_boss + shot_from_below,
                          punished_ending, false},
                      Way{"NormalShotWithNoAmmoIsPunished", 2, below_the_boss + shot_from_below,
                          punished_ending, false},
                      Way{"HardShotWithNoAmmoIsPunished", 3, below_the_boss_hard + shot_from_below,
                          punished_ending, false},
                      Way{"EasyStepOntoTheSpikes", 1, into_the_spikes, spiked_ending, false},
                      Way{"NormalStepOntoTheSpikes", 2, into_the_spikes, spiked_ending, false},
                      Way{"HardStepOntoTheSpikes", 3, into_the_spikes_hard, spiked_ending, false}),
    test::RowName{});

TEST_F(Level7, WithoutTheGunRefusesForTwoSecondsAndReturns) {
    set_has_gun(false);
    // The script is empty and play still returns true, so the refusal must end by its pause alone,
    // without waiting for a key.
    ASSERT_TRUE(play(case7, ""));
    EXPECT_EQ(term.clears(), 1);
    EXPECT_EQ(term.sleeps(), (std::vector<Millis>{2000ms}));
    EXPECT_EQ(term.lines().at(1), refusal_note);
    EXPECT_EQ(term.attribute_of(refusal_note), 0x8);
    EXPECT_EQ(term.attribute_of(refusal_need), 0xC);
    EXPECT_EQ(term.attribute_of(refusal_joke), 0xD);
    // The colour has to be back at 0x7, or whatever is printed next would take on the colour of
    // the last refusal line.
    EXPECT_EQ(term.attribute(), 0x7);
    EXPECT_FALSE(typed(intro));
    EXPECT_FALSE(term.shows("我"));
}

TEST_F(Level7, FirstFrameShowsTheHeaderAndAFiveByFiveWindow) {
    set_stories_shown(false);
    grid_starts_at(3);
    EXPECT_FALSE(play(case7, ""));
    const std::vector<std::string> lines = term.lines();
    EXPECT_EQ(lines.at(0), "剩余弹药:0");
    EXPECT_EQ(term.attribute_of("剩余弹药:0"), 0xD);
    EXPECT_EQ(lines.at(1), rule_one);
    EXPECT_EQ(term.attribute_of(rule_one), 0xA);
    EXPECT_EQ(lines.at(2), rule_two);
    EXPECT_EQ(term.attribute_of(rule_two), 0xA);
    EXPECT_EQ(player(), (Pos{1, 1}));
    EXPECT_EQ(cell({0, 1}).glyph, "门");
    EXPECT_EQ(cell({3, 2}).glyph, "墙");
    EXPECT_EQ(cell({3, 2}).attribute, 0x9);
    EXPECT_EQ(cell({3, 3}).glyph, " ");
    // The window reaches two cells each way from the player. From (1, 1) it ends at row 3 and
    // column 3, so (3, 3) is lit while row 4 and column 4 are dark.
    for (const Pos outside : {Pos{4, 0}, Pos{0, 4}, Pos{4, 4}, Pos{24, 29}}) {
        EXPECT_EQ(cell(outside).glyph, "?");
        EXPECT_EQ(cell(outside).attribute, 0x8);
    }
}

TEST_F(Level7, TorchWidensTheWindowToSevenBySeven) {
    set_stories_shown(false);
    grid_starts_at(3);
    // Four steps down reach (5, 1). With a reach of three cells the window covers rows 2 to 8 and
    // columns up to 4, so (8, 4) is its lit corner and both (8, 5) and (1, 1) are dark.
    EXPECT_FALSE(play(case7, "SSSS"));
    EXPECT_EQ(player(), (Pos{5, 1}));
    EXPECT_EQ(cell({8, 4}).glyph, "墙");
    EXPECT_EQ(cell({7, 4}).glyph, " ");
    EXPECT_EQ(cell({8, 5}).glyph, "?");
    EXPECT_EQ(cell({1, 1}).glyph, "?");
}

TEST_F(Level7, ChordHeldWhileTheFrameIsDrawnMisfiresBackToTheStart) {
    set_stories_shown(false);
    grid_starts_at(3);
    std::vector<std::string>& frames = frames_at(2000ms);
    // Ctrl+S also steps down to (2, 1); the chord is still held when the
    // next frame is drawn.
    EXPECT_FALSE(play(case7, "[^S]."));
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_NE(frames[0].find(rule_two), std::string::npos);  // the frame before the misfire
    EXPECT_TRUE(typed(std::string(misfire_text) + "  " + std::string(go_on)));
    EXPECT_EQ(player(), (Pos{1, 1}));
    EXPECT_EQ(term.lines().at(0), "剩余弹药:0");
}

TEST_F(Level7, YellowBulletDrivesTheAmmoNegativeAndChangesRuleTwo) {
    set_stories_shown(false);
    EXPECT_FALSE(play(case7, to_the_yellow_bullet));
    const std::vector<std::string> lines = term.lines();
    // The count is two above the lowest 32-bit signed value, so the header must print it with its
    // sign.
    EXPECT_EQ(lines.at(0), "剩余弹药:-2147483646");
    EXPECT_EQ(lines.at(2), yellow_line);
    EXPECT_EQ(term.attribute_of(yellow_line), 0xB);
    EXPECT_FALSE(term.shows(rule_two));
}

TEST_F(Level7, OverflowShotShowsEndlessAmmoAndTheBeam) {
    set_stories_shown(false);
    grid_starts_at(4);
    std::vector<std::string> frames;
    std::optional<Pos> shooter;
    Cell beam, boss;
    term.on_sleep = [&](Millis slept) {
        // Only the first two-second pause is sampled, so a later one can't overwrite the frame of
        // the shot.
        if (slept != 2000ms || !frames.empty()) return;
        frames.push_back(term.screen());
        shooter = player();
        beam = cell({0, 0});
        boss = cell({20, 24});
    };
    ASSERT_TRUE(play(case7, overflow_win + "."));
    ASSERT_EQ(frames.size(), 1U);
    // Just the first line is compared. The number is the largest 64-bit signed value, shown in
    // place of the negative count.
    EXPECT_EQ(frames[0].substr(0, frames[0].find('\n')), "剩余弹药:9223372036854775807");
    EXPECT_NE(frames[0].find(rule_three), std::string::npos);
    EXPECT_EQ(shooter, (Pos{18, 24}));
    // The corner (0, 0) is far from both the player and the boss, so the beam is more than a line
    // between them.
    EXPECT_EQ(beam.glyph, "光");
    EXPECT_EQ(beam.attribute, 0x9);
    EXPECT_EQ(boss.glyph, "怪");
    EXPECT_EQ(boss.attribute, 0x4);
    EXPECT_TRUE(typed(win_text));
}

TEST_F(Level7, WrongShotWallsThePlayerInAndTurnsRuleThreeRed) {
    set_stories_shown(false);
    grid_starts_at(4);
    std::vector<Cell> walls;
    std::optional<Pos> walled_in;
    std::optional<Attr> rule_colour;
    Cell boss;
    term.on_sleep = [&](Millis slept) {
        // walled_in also serves as the mark that the frame has been taken; without it a later
        // pause would add the four walls again.
        if (slept != 2000ms || walled_in) return;
        walled_in = player();
        for (const Pos at : {Pos{22, 22}, Pos{22, 23}, Pos{22, 24}, Pos{23, 24}}) {
            walls.push_back(cell(at));
        }
        rule_colour = term.attribute_of(rule_three);
        boss = cell({1, 1});
    };
    ASSERT_TRUE(play(case7, below_the_boss + shot_from_below + "."));
    // The shot was fired from (21, 24), so the punishment has moved the player. The cells checked
    // close off the row above (23, 23) and its right side, and the boss now stands at (1, 1).
    EXPECT_EQ(walled_in, (Pos{23, 23}));
    for (const Cell& wall : walls) EXPECT_EQ(wall.glyph, "墙");
    EXPECT_EQ(rule_colour, 0xC);
    EXPECT_EQ(boss.glyph, "怪");
    EXPECT_TRUE(typed(punished_ending));
}

struct Shot {
    const char* name;
    std::string from_above;  // the presses from (17, 24)
    bool fires;
    Pos player;  // where the next frame shows the player
};

void PrintTo(const Shot& row, std::ostream* os) {
    *os << row.name;
}

class Level7Shot : public ::testing::TestWithParam<Shot>, protected Level7Play {};

// The distance to the boss at (20, 24) is taken after the chord's own step. From (17, 24) the
// chord steps to (18, 24), two cells away, and fires; from (19, 24) it steps onto the boss, at
// distance 0, and does not.
TEST_P(Level7Shot, FiresWhenTheBossIsOneOrTwoCellsAwayAfterTheMove) {
    const Shot& row = GetParam();
    set_stories_shown(false);
    grid_starts_at(4);
    std::optional<Pos> at_the_frame;
    term.on_sleep = [&](Millis slept) {
        if (slept == 2000ms && !at_the_frame) at_the_frame = player();
    };
    const bool returned =
        play(case7, to_the_yellow_bullet + yellow_to_above_the_boss + row.from_above + ".");
    // When the shot fires, the final dot answers the closing prompt and the level returns.
    // Otherwise the same dot is one more turn standing still, and the script runs out with the
    // level unfinished.
    EXPECT_EQ(returned, row.fires);
    EXPECT_EQ(typed(win_text), row.fires);
    if (row.fires) {
        EXPECT_EQ(at_the_frame, row.player);
    } else {
        EXPECT_EQ(player(), row.player);
        // An unchanged count shows that a chord on the boss itself uses no ammo.
        EXPECT_EQ(term.lines().at(0), "剩余弹药:-2147483646");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Distances, Level7Shot,
    ::testing::Values(Shot{"TwoAboveBeforeTheStep", "[^S]", true, {18, 24}},
                      Shot{"OneAboveAfterTheStep", "S[^S]", true, {19, 24}},
                      Shot{"DirectlyAboveStepsOntoTheBoss", "SS[^S]", false, {20, 24}},
                      Shot{"TwoRightOfTheBoss", "DDSSS[^A]", true, {20, 25}},
                      Shot{"DirectlyRightStepsOntoTheBoss", "DDSSSA[^A]", false, {20, 24}}),
    test::RowName{});

struct Band {
    const char* name;
    std::string route;
    bool wakes;
};

void PrintTo(const Band& row, std::ostream* os) {
    *os << row.name;
}

class Level7Band : public ::testing::TestWithParam<Band>, protected Level7Play {};

// Being near in either direction is enough: (17, 3) wakes the boss although it is 21 columns away.
// The rows sit on both sides of an edge, 16 against 17 and column 20 against 21, each three cells
// from the boss at (20, 24).
TEST_P(Level7Band, IsACrossOfRowsAndColumnsThroughTheBoss) {
    const Band& row = GetParam();
    set_difficulty(2);
    set_stories_shown(false);
    EXPECT_FALSE(play(case7, row.route));
    EXPECT_EQ(term.shows(rule_three), row.wakes);
    // Two dark cells side by side can appear only while the map is still hidden; waking the boss
    // lights all of it.
    EXPECT_EQ(term.shows("??"), !row.wakes);
    if (row.wakes) {
        grid_starts_at(4);
        EXPECT_EQ(cell({20, 24}).glyph, "怪");
        EXPECT_EQ(cell({20, 24}).attribute, 0x4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, Level7Band,
    ::testing::Values(Band{"Row16Column3", above_the_band, false},
                      Band{"Row17Column3", above_the_band + "S", true},
                      Band{"Row18Column3", above_the_band + "SS", true},
                      Band{"Row14Column20", to_the_yellow_bullet + "SDSD", false},
                      Band{"Row14Column21", to_the_yellow_bullet + yellow_to_the_band, true}),
    test::RowName{});

// The boss wakes as the player steps into column 21; each turn after it the
// front takes one column more, drawn on the next frame.
class Level7SpikeFront : public ::testing::TestWithParam<int>, protected Level7Play {};

// After n turns columns 0 to n - 1 are spikes and column n is not. With 2 turns, columns 0 and 1
// are covered and column 2 is free; with 0 turns the loop is skipped and column 0 must still be
// free.
TEST_P(Level7SpikeFront, ReachesOneColumnMorePerTurn) {
    const int turns = GetParam();
    set_stories_shown(false);
    grid_starts_at(4);
    EXPECT_FALSE(play(case7, to_the_yellow_bullet + yellow_to_the_band +
                                 std::string(static_cast<std::size_t>(turns), '.')));
    for (int column = 0; column < turns; ++column) {
        EXPECT_EQ(cell({9, column}).glyph, "刺") << column;
        EXPECT_EQ(cell({9, column}).attribute, 0x8) << column;
    }
    EXPECT_NE(cell({9, turns}).glyph, "刺");
}

INSTANTIATE_TEST_SUITE_P(Turns, Level7SpikeFront, ::testing::Values(0, 1, 2, 5),
                         test::PrintedName{"turns"});

// Six turns bring the front over columns 0 to 5, past the player in column 3. Spikes kill on a
// step onto them, not by growing under the player, who is still drawn at (17, 3) with spikes above
// and below.
TEST_F(Level7, StandingStillBehindTheFrontDoesNotKill) {
    set_stories_shown(false);
    grid_starts_at(4);
    EXPECT_FALSE(play(case7, above_the_band + "S"
                                              "......"));
    EXPECT_EQ(player(), (Pos{17, 3}));
    EXPECT_EQ(cell({16, 3}).glyph, "刺");
    EXPECT_EQ(cell({18, 3}).glyph, "刺");
    EXPECT_FALSE(typed(spike_text));
}

// Standing still at the start, the monster lands on the player in the ninth
// turn: both are put back, the player at (3, 1).
class Level7EarlyCatch : public ::testing::TestWithParam<int>, protected Level7Play {};

TEST_P(Level7EarlyCatch, PutsThePlayerBackBeforeTheBossWakes) {
    set_difficulty(GetParam());
    set_stories_shown(false);
    grid_starts_at(3);
    std::vector<std::string>& frames = frames_at(2000ms);
    EXPECT_FALSE(play(case7, "........."));
    ASSERT_EQ(frames.size(), 1U);
    // The two line breaks in the search text require an empty line between the grid and the
    // message.
    EXPECT_NE(frames[0].find(std::string("\n\n") + std::string(caught_text)), std::string::npos);
    EXPECT_EQ(player(), (Pos{3, 1}));
}

INSTANTIATE_TEST_SUITE_P(Modes, Level7EarlyCatch, ::testing::Values(1, 3),
                         test::PrintedName{"difficulty"});

// The colour is read during the pause, while the message is on screen, because the next frame is
// drawn over it.
TEST_F(Level7, CatchMessageIsDarkRed) {
    set_stories_shown(false);
    std::optional<Attr> colour;
    term.on_sleep = [&](Millis slept) {
        if (slept == 2000ms) colour = term.attribute_of(caught_text);
    };
    EXPECT_FALSE(play(case7, "........."));
    EXPECT_EQ(colour, 0x4);
}

TEST_F(Level7, HardCatchAsTheBossWakesStillPutsBothBack) {
    set_difficulty(3);
    set_stories_shown(false);
    grid_starts_at(4);
    EXPECT_FALSE(play(case7, above_the_band + "S"));
    EXPECT_EQ(player(), (Pos{3, 1}));
    EXPECT_EQ(cell({24, 13}).glyph, "怪");  // lit now, over the bottom wall
    // The boss is drawn with the same glyph in 0x4, so the colour is what tells this monster from
    // it.
    EXPECT_EQ(cell({24, 13}).attribute, 0x7);
}

// After the boss wakes the hard-mode monster keeps chasing; a catch then
// only holds the player up. In easy mode it is thrown off the map.
struct LateCatch {
    int difficulty;
    bool caught;
};

void PrintTo(const LateCatch& row, std::ostream* os) {
    *os << "difficulty " << row.difficulty;
}

class Level7LateCatch : public ::testing::TestWithParam<LateCatch>, protected Level7Play {};

// The step up must follow at once. After one turn only column 0 is spikes, so (2, 1) can still be
// entered; a turn or two later the same step would be deadly, as in the hard spike route. Waiting
// there for 16 turns does no harm, since standing still doesn't kill.
TEST_P(Level7LateCatch, OnlyHoldsThePlayerUpInHardMode) {
    set_difficulty(GetParam().difficulty);
    set_stories_shown(false);
    grid_starts_at(4);
    int catches = 0;
    term.on_sleep = [&](Millis slept) {
        if (slept == 2000ms) ++catches;
    };
    // Hard mode: back at (3, 1) as the boss wakes, up to (2, 1) and wait for
    // the monster to come along row 2.
    EXPECT_FALSE(play(case7, above_the_band +
                                 "S"
                                 "W" +
                                 std::string(16, '.')));
    if (GetParam().caught) {
        EXPECT_EQ(catches, 2);  // as the boss woke, and now
        // A put-back would show the player at (3, 1) again, so (2, 1) proves that the second catch
        // only paused the game.
        EXPECT_EQ(player(), (Pos{2, 1}));
    } else {
        EXPECT_EQ(catches, 0);
        // Without the catch the same keys go down to (17, 3) and back up to (16, 3), where the
        // player waits unharmed.
        EXPECT_EQ(player(), (Pos{16, 3}));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Level7LateCatch,
                         ::testing::Values(LateCatch{1, false}, LateCatch{2, false},
                                           LateCatch{3, true}),
                         test::PrintedName());

}  // namespace
}  // namespace kf
