/*
 * Plays the first level with scripted key presses and checks its text, the player's place, the map
 * and the pay. Routes are strings of W, A, S and D joined from legs between fixed places, with a
 * dot for a wait. When a route finishes the level, play returns true; when the script runs out
 * first it returns false, and the test looks at the screen as it stands. The same table of ways
 * runs twice, with key releases and without.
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

using test::Way;

// Adjacent literals join with nothing between, so each piece carries its own space. The last piece
// ends in one too, which together with the space before the prompt in the test makes two.
constexpr std::string_view intro =
    "你重重摔落在地上,你环顾四周,发现自己身处在一个黑暗且潮湿的通道中 "
    "你不禁联想到这几天电视播报的人口失踪案件,警方目前没有找到任何线索 "
    "你根本记不清你是怎么来到这里的,不管如何,你打算先从这里出去 "
    "殊不知,你将会在这个亿--点都不坑的矩阵里找到一个惊天的秘密...... ";
constexpr std::string_view win_easy =
    "你虽然没有带来钥匙,但门看在你很努力的份上,就勉为其难地帮你指引了出口的方向 "
    "你赶紧走出门,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!";
constexpr std::string_view win_kick =
    "你生气极了,觉得自己被门戏弄了,你一脚向门踹去 "
    "哐当一声,可怜的门被你踹飞了出去,在天空中划出了一道完美的曲线...... "
    "你赶紧走出去,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!";
constexpr std::string_view fail_no_key =
    "你没有带来钥匙,门十分生气, 你还想辩解几句,但门根本不听,把你秒杀了 通关失败";
constexpr std::string_view fail_subdued_key =
    "你带着制服了的钥匙来到门前,门却生气地把你秒杀了 "
    "原来这把钥匙是门失散多年的哥哥,他以为是你绑架了他 通关失败";
constexpr std::string_view hint_key_hidden = "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!";
constexpr std::string_view fail_closing = "按任意键返回首页";

// Routes between the places of the key chase.
const std::string start_to_door = "SSSDDDDDSDDSSAAASAAAA";
// Positions are row, then column. From the door at (8, 1) this goes to (8, 5), (7, 5), (7, 8) and
// up to (1, 8), where the key shows.
const std::string door_to_corner = "DDDDWDDDWWWWWW";
const std::string thrown_to_corner = "DDDWWWWWW";  // from (7, 5)
// From (1, 8) down to (7, 8), left to (7, 5), up to (6, 5) and left to (6, 1).
const std::string corner_to_second = "SSSSSSAAAWAAAA";
const std::string second_to_door = "DDDDSSAAAA";
// From (6, 1) back by way of (7, 8) and (1, 8), then left along row 1 to (1, 2).
const std::string second_to_third = "DDDDSDDDWWWWWWAAAAAA";
// One step left from (1, 2) to the start at (1, 1), then the same keys as start_to_door.
const std::string third_to_door = "ASSSDDDDDSDDSSAAASAAAA";
const std::string kick = "SAAAA";  // from (7, 5) along row 8

class Level1 : public ::testing::Test, protected test::Playground {};

class Level1Way : public ::testing::TestWithParam<Way>, protected test::Playground {};

TEST_P(Level1Way, EndsWithItsTextAndOnlyAWinPays) {
    const Way& way = GetParam();
    set_difficulty(way.difficulty);
    ASSERT_TRUE(play(case1, "." + way.route + "."));
    EXPECT_TRUE(typed(std::string(intro) + " 按任意键继续游戏"));
    expect_way_end(way, 1, fail_closing, "Ba000");
}

// The same ways on a terminal that sends only the characters typed: each
// is a turn of its own, through the same keyboard model.
class Level1WayByCharacters : public Level1Way {
  protected:
    Level1WayByCharacters() { term.without_releases(); }
};

TEST_P(Level1WayByCharacters, EndsAsWithReleases) {
    const Way& way = GetParam();
    set_difficulty(way.difficulty);
    ASSERT_TRUE(play(case1, "." + way.route + "."));
    expect_way_end(way, 1, fail_closing, "Ba000");
}

// In easy mode the door leaves the player at (8, 1), so the chase goes on with door_to_corner; in
// the other modes it throws the player to (7, 5), hence thrown_to_corner. Coming back to the door
// after the second place wins in easy mode alone; going on to the third place first loses in all
// three.
const Way level1_ways[] = {
    Way{"EasyBackToTheDoorAfterTheSecondFlight", 1,
        start_to_door + door_to_corner + corner_to_second + second_to_door, win_easy, true},
    Way{"EasySubduedKeyAtTheDoor", 1,
        start_to_door + door_to_corner + corner_to_second + second_to_third + third_to_door,
        fail_subdued_key, false},
    Way{"NormalKick", 2, start_to_door + kick, win_kick, true},
    Way{"NormalChaseWithoutAKey", 2,
        start_to_door + thrown_to_corner + corner_to_second + second_to_door, fail_no_key, false},
    Way{"NormalSubduedKeyAtTheDoor", 2,
        start_to_door + thrown_to_corner + corner_to_second + second_to_third + third_to_door,
        fail_subdued_key, false},
    Way{"HardKick", 3, start_to_door + kick, win_kick, true},
    Way{"HardChaseWithoutAKey", 3,
        start_to_door + thrown_to_corner + corner_to_second + second_to_door, fail_no_key, false},
    Way{"HardSubduedKeyAtTheDoor", 3,
        start_to_door + thrown_to_corner + corner_to_second + second_to_third + third_to_door,
        fail_subdued_key, false},
};

INSTANTIATE_TEST_SUITE_P(WaysThrough, Level1Way, ::testing::ValuesIn(level1_ways), test::RowName{});
INSTANTIATE_TEST_SUITE_P(WaysThrough, Level1WayByCharacters, ::testing::ValuesIn(level1_ways),
                         test::RowName{});

// The last D and A step off the door and onto it again; the second visit must change nothing.
TEST_F(Level1, EasyDoorKeepsThePlayerShowsTheKeyAndDoesNothingAgain) {
    set_difficulty(1);
    EXPECT_FALSE(play(case1, "." + start_to_door + "DA"));
    EXPECT_EQ(player(), (Pos{8, 1}));
    EXPECT_EQ(cell({1, 8}).glyph, "钥");
    EXPECT_EQ(cell({1, 8}).attribute, 0xE);
    EXPECT_EQ(term.lines().front(), hint_key_hidden);
    EXPECT_EQ(term.attribute_of(hint_key_hidden), 0xD);
}

TEST_F(Level1, NormalDoorThrowsThePlayerBackAndShowsTheKey) {
    EXPECT_FALSE(play(case1, "." + start_to_door));
    EXPECT_EQ(player(), (Pos{7, 5}));
    EXPECT_EQ(cell({1, 8}).glyph, "钥");
    EXPECT_EQ(cell({8, 1}).glyph, "门");
    EXPECT_EQ(cell({8, 1}).attribute, 0x9);
    EXPECT_EQ(term.lines().front(), hint_key_hidden);
}

class Level1LostKick : public ::testing::TestWithParam<const char*>, protected test::Playground {};

// The detour returns to (7, 5), but the kick needs to follow the throw directly: the same last
// keys now end at a shut door.
TEST_P(Level1LostKick, LeavesTheDoorShut) {
    EXPECT_FALSE(play(case1, "." + start_to_door + GetParam() + kick));
    EXPECT_EQ(player(), (Pos{8, 1}));
    EXPECT_EQ(term.lines().front(), hint_key_hidden);
    EXPECT_FALSE(typed(win_kick));
}

// A step up into row 6 or right into column 6, and back to (7, 5).
INSTANTIATE_TEST_SUITE_P(Detours, Level1LostKick, ::testing::Values("WS", "DA"),
                         test::PrintedName());

}  // namespace
}  // namespace kf
