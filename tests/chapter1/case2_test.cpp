/*
 * Plays the second level with scripted keys and checks its three tasks: not to go left, then not
 * to go right, then not to enter the door. Some routes end the level and are checked for text and
 * pay; others stop midway so that place, hint and stories can be read. Difficulty decides which
 * ways are open, so a route is tied to its mode. A dot in a route answers a wait, and a missing or
 * extra one would shift the keys after it.
 */
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "chapter1/chapter1.h"
#include "shell/state.h"
#include "support/case_names.h"
#include "support/chapter1_fixture.h"

namespace kf {
namespace {

using test::Way;

constexpr std::string_view intro =
    "你的头上出现了一个提示:千万别手欠! "
    "你瞬间回想起在一款名为翠鸟迷途记v2.5.0的游戏里的惨痛经历...... "
    "好在你积攒了足够的经验,继续努力吧!";
constexpr std::string_view story_bump =
    "因为第一次的成功,你得意极了,以为自己学会了穿墙术 "
    "你猛地撞向矩阵的墙壁,墙壁质量巨好,你疼的呜哇乱叫";
constexpr std::string_view story_fake =
    "你自以为发现了一面假墙,你十分兴奋,一头撞了上去 你的头上鼓起了一个大包,你仔细一看, "
    "发现这面墙上只是涂了一层荧光涂料......";
constexpr std::string_view story_no_tp =
    "你试图开指令过关,没想到作者开了防/tp系统 "
    "看来这个办法是行不通了,你连想kill自己的心都有了...... 作者:哈哈,没想到吧!";
constexpr std::string_view story_kill =
    "你觉得作者太玩不起了,干脆输入了/kill,没想到这个指令生效了 "
    "你赶紧在门前面设置了重生点,你被瞬间传送到门前 但新的规则却给了你1000点暴击......";
constexpr std::string_view fail_right =
    "你因为通过了规则1感到得意,你试图打破规则向右走,你认为规则很菜, "
    "却发现你的面前出现了一个弹簧,你被弹飞了起来,变成了一只自由的小鸟 过关失败";
constexpr std::string_view fail_left =
    "你试图打破规则向左走,你认为规则很菜, 却忘记了在翠鸟迷途记v2.5.0里的惨痛经历 "
    "你被突然出现的尖刺扎成了刺猬 过关失败";
constexpr std::string_view fail_door =
    "作为一个勇士,你用尽全身力气朝门撞去,但门的弹性很好 你以牛顿不能理解的角度在矩阵中托马斯回旋 "
    "过关失败";
// The story speaks of a rule in the wrong colour: in hard mode the third hint is drawn in 0x4
// instead of 0xD, and there the door wins instead of losing.
constexpr std::string_view win_door =
    "作为一个细心的小盆友,你发现规则的颜色不对! 你用尽全身力气朝门撞去,果然, "
    "门以牛顿不能理解的角度在矩阵中托马斯回旋 你赶紧跑了出去 已解锁第三关:我的密码!";
constexpr std::string_view win_hole =
    "你发现墙上有一个洞,你钻了过去,眼前豁然开朗 已解锁第三关:我的密码!";
constexpr std::string_view hint_two = "任务2:不要向右走!";
constexpr std::string_view hint_three = "任务3:不要进门!";
constexpr std::string_view fail_closing = "按任意键回到首页";
constexpr std::string_view door_win_closing = "通关成功,按任意键回到首页";
constexpr std::string_view reward = "恭喜获得:[金币]x10";

// Down column 1 through the hollow walls to (9, 1), then the story's wait.
const std::string down_the_hollow_walls = "SSSSSSSS.";
// Through the block above the start in easy mode, then the story's wait.
const std::string through_the_top = "W.";

// Level 1 is passed, with its ten coins.
class Level2Play : protected test::Playground {
  protected:
    // Runs after the constructor of Playground, so these values stand over what that sets. A win
    // in this level must then bring the coins from 10 to 20.
    Level2Play() {
        cs[1] = 1;
        coin = 10;
    }
};

class Level2 : public ::testing::Test, protected Level2Play {};

class Level2Way : public ::testing::TestWithParam<Way>, protected Level2Play {};

// Each route here must finish the level; without its last dot it would still be waiting at the
// closing prompt and play would return false.
TEST_P(Level2Way, EndsWithItsTextAndOnlyAWinPays) {
    const Way& way = GetParam();
    set_difficulty(way.difficulty);
    ASSERT_TRUE(play(case2, "." + way.route));
    EXPECT_TRUE(typed(std::string(intro) + "  按任意键继续游戏"));
    expect_way_end(way, 2, fail_closing, "Cb000");
}

// After the teleport the player stands at (9, 10), with the hole to the right at (9, 11) and the
// door below. In easy and normal mode D wins and S loses. In hard mode the teleport is refused,
// KILL takes its place, and S wins; that win waits twice, hence the two closing dots.
INSTANTIATE_TEST_SUITE_P(
    WaysThrough, Level2Way,
    ::testing::Values(
        Way{"EasyThroughTheTopTeleportAndHole", 1, through_the_top + "T.D.", win_hole, true},
        Way{"EasyDoor", 1, through_the_top + "T.S.", fail_door, false},
        Way{"EasyRightInTaskTwo", 1, through_the_top + "D.", fail_right, false},
        Way{"EasyLeftAtTheStart", 1, "A.", fail_left, false},
        Way{"NormalHollowWallsTeleportAndHole", 2, down_the_hollow_walls + "T.D.", win_hole, true},
        Way{"NormalDoor", 2, down_the_hollow_walls + "T.S.", fail_door, false},
        Way{"NormalRightInTaskTwo", 2, down_the_hollow_walls + "D.", fail_right, false},
        Way{"NormalLeftAtTheStart", 2, "A.", fail_left, false},
        Way{"NormalLeftOnTheWayDown", 2, "SSSA.", fail_left, false},
        Way{"HardKillCommandAndDoor", 3, down_the_hollow_walls + "T.KILL.S..", win_door, true},
        Way{"HardRightInTaskTwo", 3, down_the_hollow_walls + "D.", fail_right, false},
        Way{"HardLeftAtTheStart", 3, "A.", fail_left, false}),
    test::RowName{});

// A route that leaves the level unfinished, with what must then be seen. The views point at the
// constants above, which live as long as the program. An empty story or no_story leaves that check
// out.
struct Stop {
    const char* name;
    int difficulty;
    std::string route;  // after the intro's wait; the level is still waiting
    Pos player;
    std::string_view hint;
    std::optional<std::string_view> story;  // a story the route showed
    std::optional<std::string_view> no_story;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Stop;
// without it the raw bytes of the row would be printed.
void PrintTo(const Stop& stop, std::ostream* os) {
    *os << stop.name;
}

class Level2Stop : public ::testing::TestWithParam<Stop>, protected Level2Play {};

TEST_P(Level2Stop, LeavesThePlayerWhereTheRulesPutIt) {
    const Stop& stop = GetParam();
    set_difficulty(stop.difficulty);
    EXPECT_FALSE(play(case2, "." + stop.route));
    EXPECT_EQ(player(), stop.player);
    EXPECT_EQ(term.lines().front(), stop.hint);
    if (stop.story) {
        EXPECT_TRUE(typed(*stop.story));
    }
    if (stop.no_story) {
        EXPECT_FALSE(typed(*stop.no_story));
    }
}

// Task two begins at (9, 1). WS goes up to (8, 1), where S above a free cell neither moves nor
// tells anything, while S at (9, 1), above a wall, shows the bump. WWT goes to (7, 1) and then (7,
// 10): the teleport changes the column alone. T.AD steps from (9, 10) to (9, 9) and back, so D no
// longer loses in task three.
INSTANTIATE_TEST_SUITE_P(Rules, Level2Stop,
                         ::testing::Values(Stop{"NormalWAtTheStartOnlyBumps",
                                                2,
                                                "W.",
                                                {1, 1},
                                                "任务1:不要向左走!",
                                                story_fake,
                                                std::nullopt},
                                           Stop{"TaskTwoAShowsTheBumpWithoutMoving",
                                                2,
                                                down_the_hollow_walls + "A.",
                                                {9, 1},
                                                hint_two,
                                                story_bump,
                                                std::nullopt},
                                           Stop{"TaskTwoSAboveAWallShowsTheBump",
                                                2,
                                                down_the_hollow_walls + "S.",
                                                {9, 1},
                                                hint_two,
                                                story_bump,
                                                std::nullopt},
                                           Stop{"TaskTwoSAboveAFreeCellDoesNothing",
                                                2,
                                                down_the_hollow_walls + "WS",
                                                {8, 1},
                                                hint_two,
                                                std::nullopt,
                                                story_bump},
                                           Stop{"TaskTwoUpTheColumnThenTeleportKeepsTheRow",
                                                2,
                                                down_the_hollow_walls + "WWT.",
                                                {7, 10},
                                                hint_three,
                                                std::nullopt,
                                                std::nullopt},
                                           Stop{"TaskThreeDBesideTheDoorIsAStep",
                                                2,
                                                down_the_hollow_walls + "T.AD",
                                                {9, 10},
                                                hint_three,
                                                std::nullopt,
                                                std::nullopt},
                                           Stop{"NormalKillCommandDoesNothing",
                                                2,
                                                down_the_hollow_walls + "KILL",
                                                {9, 1},
                                                hint_two,
                                                std::nullopt,
                                                story_kill},
                                           Stop{"HardTeleportIsRefused",
                                                3,
                                                down_the_hollow_walls + "T.",
                                                {9, 1},
                                                hint_two,
                                                story_no_tp,
                                                std::nullopt},
                                           Stop{"HardDBesideTheWalledHoleDoesNothing",
                                                3,
                                                down_the_hollow_walls + "KILL.D",
                                                {9, 10},
                                                hint_three,
                                                story_kill,
                                                std::nullopt}),
                         test::RowName{});

struct Tally {
    std::string keys;  // one press per turn in task 2 of hard mode
    bool kills;
};

void PrintTo(const Tally& tally, std::ostream* os) {
    *os << tally.keys;
}

class Level2Tally : public ::testing::TestWithParam<Tally>, protected Level2Play {};

// The letters are counted and their order does not matter: LKLI works like KILL, but KKILL has a K
// too many, LLLKI an L too many and KIL an L too few.
TEST_P(Level2Tally, KillsOnlyWithOneKOneIAndTwoL) {
    const Tally& tally = GetParam();
    set_difficulty(3);
    // A kill tells a story that waits for a key, so just those scripts get one more dot.
    EXPECT_FALSE(play(case2, "." + down_the_hollow_walls + tally.keys + (tally.kills ? "." : "")));
    // play returns false whether or not the kill works, so this shows that the level took the
    // whole script.
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_EQ(typed(story_kill), tally.kills);
    EXPECT_EQ(player(), (tally.kills ? Pos{9, 10} : Pos{9, 1}));
}

INSTANTIATE_TEST_SUITE_P(Commands, Level2Tally,
                         ::testing::Values(Tally{"KILL", true}, Tally{"LKLI", true},
                                           Tally{"[KI]LL", true}, Tally{"KIL", false},
                                           Tally{"KKILL", false}, Tally{"LLLKI", false},
                                           Tally{"KI[LL]", false}),
                         test::PrintedName());

struct DifficultyCase {
    int difficulty;
    Attr hollow;       // the walls at (2, 1) and (6, 1)
    const char* hole;  // the glyph at (9, 11)
    Attr task_three_hint;
    std::string to_task_three;  // from (9, 1) in task 2
};

void PrintTo(const DifficultyCase& row, std::ostream* os) {
    *os << "difficulty " << row.difficulty;
}

class Level2Difficulty : public ::testing::TestWithParam<DifficultyCase>, protected Level2Play {};

TEST_P(Level2Difficulty, ChangesTheHollowWallsAndTheHole) {
    const DifficultyCase& row = GetParam();
    set_difficulty(row.difficulty);
    EXPECT_FALSE(play(case2, "."));
    for (const Pos hollow : {Pos{2, 1}, Pos{6, 1}}) {
        EXPECT_EQ(cell(hollow).glyph, "墙");
        EXPECT_EQ(cell(hollow).attribute, row.hollow);
    }
    EXPECT_EQ(cell({9, 11}).glyph, row.hole);
    EXPECT_EQ(cell({9, 11}).attribute, 0xA);
    // This glyph and the 墙 of the hollow walls are two characters that look alike. The open hole
    // uses this one as well, while the walled hole of hard mode has 墙. Normal mode shows it here
    // too, though there W only bumps.
    EXPECT_EQ(cell({0, 1}).glyph, "樯");
}

TEST_P(Level2Difficulty, DrawsTheLastTaskInItsColour) {
    const DifficultyCase& row = GetParam();
    set_difficulty(row.difficulty);
    // Going through the top is a way for easy mode; in normal mode the same key only bumps, so the
    // other modes go down column 1.
    const std::string to_task_two = row.difficulty == 1 ? through_the_top : down_the_hollow_walls;
    EXPECT_FALSE(play(case2, "." + to_task_two + row.to_task_three));
    EXPECT_EQ(term.lines().front(), hint_three);
    EXPECT_EQ(term.attribute_of(hint_three), row.task_three_hint);
}

// Hard mode needs KILL where the others use T, as the teleport is refused there.
INSTANTIATE_TEST_SUITE_P(Modes, Level2Difficulty,
                         ::testing::Values(DifficultyCase{1, 0xA, "樯", 0xD, "T."},
                                           DifficultyCase{2, 0x2, "樯", 0xD, "T."},
                                           DifficultyCase{3, 0x2, "墙", 0x4, "KILL."}),
                         test::PrintedName());

// The dot ends the first wait, after which the coins are 10 + 10 = 20 and the reward is the last
// line. The level then waits again, so play still returns false with no press left.
TEST_F(Level2, HardDoorWinWaitsAfterItsPromptAndAgainAfterTheReward) {
    set_difficulty(3);
    const std::string to_the_door = "." + down_the_hollow_walls + "KILL.S";
    EXPECT_FALSE(play(case2, to_the_door + "."));
    EXPECT_TRUE(typed(std::string(win_door) + "  " + std::string(door_win_closing)));
    EXPECT_EQ(coin, 20);
    EXPECT_EQ(term.lines().back(), reward);
    EXPECT_EQ(term.presses_left(), 0U);
}

// One dot less than in the test above: the prompt is on the screen, but the coins are still the
// ten that the fixture gave.
TEST_F(Level2, HardDoorWinPaysOnlyAfterTheFirstWait) {
    set_difficulty(3);
    EXPECT_FALSE(play(case2, "." + down_the_hollow_walls + "KILL.S"));
    EXPECT_TRUE(term.shows(door_win_closing));
    expect_unpaid(10, 1);
}

}  // namespace
}  // namespace kf
