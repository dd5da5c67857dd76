/*
 * Plays level 3 from scripted key presses on a test terminal and checks its texts, colours, player
 * position and payout. Routes are strings of moves joined end to end, so a piece relies on the
 * cell where the one before it stops. The random draws are pinned by a searched seed, and a
 * password is queued before the play because the level reads it midway. A play that returns true
 * has run to its ending; a false one stopped with the level still waiting for a key, which lets a
 * test look at a frame in the middle.
 */
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "chapter1/chapter1.h"
#include "level/random.h"
#include "shell/state.h"
#include "support/case_names.h"
#include "support/chapter1_fixture.h"
#include "ui/typed_input.h"

namespace kf {
namespace {

using test::Way;

constexpr std::string_view intro =
    "密码游戏,都玩过吧? 特别是那种靠推理获取信息的游戏? "
    "你钻过那个洞后,眼前豁然开朗,眼前有一扇巨大的密码门 上面显示:请输入3位密码 "
    "继续探索这里,试着找找关于密码的线索吧!";
constexpr std::string_view story_candy =
    "你发现了一颗糖果,你觉得应该挺好吃的, 你把糖果放进嘴里,甜滋滋的,你高兴极了, "
    "唱着《七里香》继续前进";
constexpr std::string_view fail_poison =
    "你发现了一颗糖果,你高兴极了, 觉得多吃这些糖果能让你变成超人 "
    "你一口吞下了糖果,不久就腹痛难忍,口吐白沫 你在闭上眼睛的最后一刻喊道:nm的这糖果有毒!!!";
constexpr std::string_view fail_false_door =
    "你来到门前,发现这个门的颜色有点不对! 你刚想离开,门自动打开了,里面漆黑一片 "
    "出于好奇,你往里面看去, 你在门内发现了一具s体 你刚想跑,一股巨大的吸力把你吸了进去";
constexpr std::string_view fail_password =
    "你输完密码,却只听见一阵刺耳的警报声: 密码错误!密码错误! 地上突然裂开一个口子,你尖叫着掉了下去";
constexpr std::string_view win =
    "你输完密码,石头上突然出现一条裂痕,你掉了下去 再次睁开眼时,你发现自己身处一个温馨的房间 "
    "难道......你已经回到家了吗?";
constexpr std::string_view stone_text =
    "你来到突然出现的石头前,原来它才是真正的大门! 你用手触碰上面的符文,一个显示屏凭空出现 "
    "请输入密码";
constexpr std::string_view monster_text =
    "你来到突然出现的怪物前,怪物一口把你吞了,你来到了一个密室里! "
    "密室里有一块石头,你用手触碰上面的符文, 一个显示屏凭空出现:请输入密码!";
constexpr std::string_view hint_note = "你在起点处发现一张纸条:你只有1次机会输入密码";
constexpr std::string_view hint_three_flowers = "你在地上发现了三朵小花,十分漂亮";
constexpr std::string_view hint_count_before = "你在地上发现了";
constexpr std::string_view hint_count_after = "朵小花,十分漂亮,小花旁边放着一张纸条:一人站杆顶";
constexpr std::string_view fail_closing = "过关失败,按任意键返回主页";
constexpr std::string_view win_closing = "按任意键返回首页";

// Easy mode: the candy at (3, 1) and its story's wait.
const std::string eat_the_candy = "SS.";
// Runs from (3, 1) to the flowers at (6, 10): S, DD to (4, 3), S, DDD to (5, 6), S, DDDD. The
// routes to both doors go on from that cell.
const std::string candy_to_flowers = "SDDSDDDSDDDD";
// Normal and hard mode: to (1, 3), where the D presses start to count.
const std::string to_the_counting_place = "DD";
// Starts at (1, 4), because the press that opens the wall also steps into the gap. DDD reaches (1,
// 7), SSAAAA leads to (3, 3), and the rest ends on the flowers at (6, 10), as the easy route does.
const std::string opened_wall_to_flowers = "DDDSSAAAASSDDDSDDDD";
// From (6, 10) by way of (9, 6) and (9, 2) onto (10, 1). A stone stands there after the easy
// candy, a monster once the wall is open.
const std::string flowers_to_the_real_door = "AAAASSSAAAASA";
const std::string flowers_to_the_false_door = "WWWWW";

std::string d_presses(int count) {
    return std::string(static_cast<std::size_t>(count), 'D');
}

// The argument must be the target the mode really counts to: 7 in normal mode, the drawn number in
// hard mode. With too few presses, the first D of the path beyond the wall are used up on the
// count and the later moves go astray.
std::string through_the_opened_wall(int step_target) {
    return to_the_counting_place + d_presses(step_target) + opened_wall_to_flowers;
}

// A seed under which the level draws this flower count and step target.
unsigned seed_drawing(int flowers, int step_target) {
    // The search has no upper bound, so a pair that one_to(9) cannot give would loop forever. The
    // level has to draw in this same order, flowers first, for the seed to fit.
    for (unsigned seed = 1;; ++seed) {
        random_source().seed(seed);
        const int first = random_source().one_to(9);
        const int second = random_source().one_to(9);
        // The source has moved past both draws by now, so callers must seed it again with the
        // result before they play.
        if (first == flowers && second == step_target) return seed;
    }
}

// Levels 1 and 2 are passed, with their coins.
class Level3Play : protected test::Playground {
  protected:
    Level3Play() {
        cs[1] = 2;
        coin = 20;
    }
};

class Level3 : public ::testing::Test, protected Level3Play {};

struct TypedWay {
    Way way;
    std::optional<std::string> password;  // typed at the real door
};

void PrintTo(const TypedWay& row, std::ostream* os) {
    *os << row.way.name;
}

class Level3Way : public ::testing::TestWithParam<TypedWay>, protected Level3Play {};

TEST_P(Level3Way, EndsWithItsTextAndOnlyAWinPays) {
    const Way& way = GetParam().way;
    set_difficulty(way.difficulty);
    // With 4 flowers and a target of 6, the hard routes need six counted presses and the password
    // 164.
    random_source().seed(seed_drawing(4, 6));
    if (GetParam().password) term.type(*GetParam().password);
    // The first dot answers the intro and the last one the closing prompt.
    ASSERT_TRUE(play(case3, "." + way.route + "."));
    EXPECT_TRUE(typed(std::string(intro) + " " + std::string(hint_note)));
    expect_way_end(way, 3, fail_closing, "Dc000");
    if (way.won) {
        // The reward resets the colour before the closing prompt.
        EXPECT_TRUE(typed("恭喜获得:[金币]x10  " + std::string(win_closing)));
        EXPECT_EQ(term.attribute_of(win_closing), 0x7);
    }
}

// Must stay below the two strings it joins, since objects at namespace scope in one file are
// initialised in the order of their definitions.
const std::string easy_to_flowers = eat_the_candy + candy_to_flowers;

// The second easy candy lies off the way to the flowers: from (3, 1), SDDSSDSS passes (4, 3) and
// (6, 4) and ends on (8, 4). In normal and hard mode the first candy is already poisoned, so SS
// from the start ends the play.
INSTANTIATE_TEST_SUITE_P(
    WaysThrough, Level3Way,
    ::testing::Values(
        TypedWay{
            {"EasyCandyFlowersAndStone", 1, easy_to_flowers + flowers_to_the_real_door, win, true},
            "342"},
        TypedWay{{"EasyWrongPassword", 1, easy_to_flowers + flowers_to_the_real_door, fail_password,
                  false},
                 "100"},
        TypedWay{{"EasySecondCandyIsPoisoned", 1, eat_the_candy + "SDDSSDSS", fail_poison, false},
                 std::nullopt},
        TypedWay{{"EasyFalseDoor", 1, easy_to_flowers + flowers_to_the_false_door, fail_false_door,
                  false},
                 std::nullopt},
        TypedWay{{"NormalCountedStepsAndMonster", 2,
                  through_the_opened_wall(7) + flowers_to_the_real_door, win, true},
                 "299"},
        TypedWay{{"NormalWrongPassword", 2, through_the_opened_wall(7) + flowers_to_the_real_door,
                  fail_password, false},
                 "999"},
        TypedWay{{"NormalCandyIsPoisoned", 2, "SS", fail_poison, false}, std::nullopt},
        TypedWay{{"NormalFalseDoor", 2, through_the_opened_wall(7) + flowers_to_the_false_door,
                  fail_false_door, false},
                 std::nullopt},
        TypedWay{{"HardDrawnStepsAndMonster", 3,
                  through_the_opened_wall(6) + flowers_to_the_real_door, win, true},
                 "164"},
        TypedWay{{"HardWrongPassword", 3, through_the_opened_wall(6) + flowers_to_the_real_door,
                  fail_password, false},
                 "146"},
        TypedWay{{"HardCandyIsPoisoned", 3, "SS", fail_poison, false}, std::nullopt},
        TypedWay{{"HardFalseDoor", 3, through_the_opened_wall(6) + flowers_to_the_false_door,
                  fail_false_door, false},
                 std::nullopt}),
    [](const ::testing::TestParamInfo<TypedWay>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must be
        // unique within the suite.
        return std::string(info.param.way.name);
    });

struct Password {
    int difficulty;
    int flowers;
    int step_target;  // drawn; easy and normal mode count to 7 whatever is drawn
    std::string entry;
    bool right;
};

void PrintTo(const Password& row, std::ostream* os) {
    *os << "difficulty " << row.difficulty << " flowers " << row.flowers << " target "
        << row.step_target << " entry " << row.entry;
}

class Level3Password : public ::testing::TestWithParam<Password>, protected Level3Play {};

TEST_P(Level3Password, IsRightOnlyForTheRiddlesAnswer) {
    const Password& row = GetParam();
    set_difficulty(row.difficulty);
    set_stories_shown(false);
    random_source().seed(seed_drawing(row.flowers, row.step_target));
    // Easy mode gets a 7 as well, but its route goes by the candy and does not use it.
    const int counted = row.difficulty == 3 ? row.step_target : 7;
    const std::string to_flowers =
        row.difficulty == 1 ? easy_to_flowers : through_the_opened_wall(counted);
    term.type(row.entry);
    ASSERT_TRUE(play(case3, to_flowers + flowers_to_the_real_door + "."));
    EXPECT_TRUE(typed(row.difficulty == 1 ? stone_text : monster_text));
    // Both texts are tested, so a play that shows neither or both fails too.
    EXPECT_EQ(typed(win), row.right);
    EXPECT_EQ(typed(fail_password), !row.right);
    EXPECT_FALSE(term.cursor_visible());
}

// The hard answer is 1, then the step target, then the flower count: 4 flowers and a target of 6
// give 164, 9 flowers and a target of 1 give 119. Swapped digits (146) and an extra digit (1640)
// fail. Easy and normal mode accept several entries, and normal mode turns 164 down although the
// draws are the same.
INSTANTIATE_TEST_SUITE_P(
    Entries, Level3Password,
    ::testing::Values(Password{3, 4, 6, "164", true}, Password{3, 4, 6, "146", false},
                      Password{3, 4, 6, "114", false}, Password{3, 4, 6, "342", false},
                      Password{3, 4, 6, "1640", false}, Password{3, 9, 1, "119", true},
                      Password{3, 9, 1, "164", false}, Password{2, 4, 6, "299", true},
                      Password{2, 4, 6, "342", true}, Password{2, 4, 6, "164", false},
                      Password{1, 4, 6, "241", true}, Password{1, 4, 6, "427", true},
                      Password{1, 4, 6, "100", false}, Password{2, 4, 6, "999", false},
                      Password{1, 4, 6, "137", true}, Password{2, 4, 6, "731", true},
                      Password{2, 4, 6, "133", false}, Password{3, 4, 6, "137", false},
                      Password{2, 4, 6, "abc", false}),
    test::PrintedName());

struct Counting {
    const char* name;
    int difficulty;
    std::string presses;  // from (1, 3), where the count starts
    bool opens;
};

void PrintTo(const Counting& row, std::ostream* os) {
    *os << row.name;
}

class Level3Counting : public ::testing::TestWithParam<Counting>, protected Level3Play {};

TEST_P(Level3Counting, OpensTheWallAndRaisesTheMonsterAtTheTarget) {
    const Counting& row = GetParam();
    set_difficulty(row.difficulty);
    set_stories_shown(false);
    // The drawn 6 differs from the fixed 7, so a normal mode that used the draw would open the
    // wall one press early and fail here.
    random_source().seed(seed_drawing(4, 6));
    EXPECT_FALSE(play(case3, to_the_counting_place + row.presses));
    // The opening press also moves the player into the gap. The extra parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(player(), (row.opens ? Pos{1, 4} : Pos{1, 3}));
    if (!row.opens) {
        EXPECT_EQ(cell({1, 4}).glyph, "墙");
    }
    EXPECT_EQ(cell({10, 1}).glyph, row.opens ? "怪" : " ");
    if (row.opens) {
        EXPECT_EQ(cell({10, 1}).attribute, 0x9);
    }
}

// A press counts even when it moves the player. After A the player is at (1, 2): the first D steps
// back to (1, 3), the next five push at the wall and the seventh opens it. The two D that first
// lead to (1, 3) do not count, or six more would be enough.
INSTANTIATE_TEST_SUITE_P(
    Presses, Level3Counting,
    ::testing::Values(Counting{"NormalSixPressesKeepTheWall", 2, d_presses(6), false},
                      Counting{"NormalSevenPressesOpenIt", 2, d_presses(7), true},
                      Counting{"NormalPressesWhileMovingCount", 2, "A" + d_presses(7), true},
                      Counting{"NormalPressesAllOverTheStartAreaCount", 2, "AASW" + d_presses(7),
                               true},
                      Counting{"HardOneShortOfTheDrawnTarget", 3, d_presses(5), false},
                      Counting{"HardTheDrawnTargetOpens", 3, d_presses(6), true},
                      Counting{"EasyNeverCounts", 1, d_presses(9), false}),
    test::RowName{});

struct FlowerHint {
    int difficulty;
    std::string to_flowers;
    std::string hint;
};

void PrintTo(const FlowerHint& row, std::ostream* os) {
    *os << "difficulty " << row.difficulty;
}

class Level3Flowers : public ::testing::TestWithParam<FlowerHint>, protected Level3Play {};

TEST_P(Level3Flowers, HintChangesOnTheTurnAfterTheFlowersAndStays) {
    const FlowerHint& row = GetParam();
    set_difficulty(row.difficulty);
    set_stories_shown(false);
    random_source().seed(seed_drawing(4, 6));
    // The last D of the route lands on the flowers, and the A gives the level the next turn, which
    // draws the new hint.
    EXPECT_FALSE(play(case3, row.to_flowers + "A"));
    EXPECT_EQ(player(), (Pos{6, 9}));
    EXPECT_EQ(term.lines().front(), row.hint);
    EXPECT_EQ(term.attribute_of(row.hint), 0xD);
}

// Hard mode puts the drawn count, here 4, into its hint; the other two say three although 4 was
// drawn.
INSTANTIATE_TEST_SUITE_P(
    Modes, Level3Flowers,
    ::testing::Values(FlowerHint{1, easy_to_flowers, std::string(hint_three_flowers)},
                      FlowerHint{2, through_the_opened_wall(7), std::string(hint_three_flowers)},
                      FlowerHint{
                          3, through_the_opened_wall(6),
                          std::string(hint_count_before) + "4" + std::string(hint_count_after)}),
    test::PrintedName());

TEST_F(Level3, FlowersHintWaitsForTheTurnAfterTheStep) {
    set_difficulty(1);
    set_stories_shown(false);
    // Without the last D the player stops at (6, 9), the cell where the test above also ends. The
    // hint therefore depends on having stepped on the flowers, not on where the player stands.
    EXPECT_FALSE(
        play(case3, eat_the_candy + candy_to_flowers.substr(0, candy_to_flowers.size() - 1)));
    EXPECT_EQ(term.lines().front(), hint_note);
}

TEST_F(Level3, EasyCandyStoryIsShownOnceAndRaisesTheStone) {
    set_difficulty(1);
    set_stories_shown(false);
    // The dot in eat_the_candy is needed even with stories off, because this story is still shown
    // and waits for a key. WS then leaves the candy's cell and comes back to it.
    EXPECT_FALSE(play(case3, eat_the_candy + "WS"));
    EXPECT_TRUE(typed(story_candy));
    EXPECT_EQ(player(), (Pos{3, 1}));  // a turn frame, not the story again
    EXPECT_EQ(cell({10, 1}).glyph, "石");
    EXPECT_EQ(cell({10, 1}).attribute, 0x9);
    EXPECT_EQ(cell({8, 4}).glyph, "糖");
    EXPECT_EQ(cell({8, 4}).attribute, 0x4);
    EXPECT_EQ(cell({1, 10}).glyph, "门");
    EXPECT_EQ(cell({1, 10}).attribute, 0x1);
}

// No mode is set here or in the tests below, so they rest on the fixture starting in normal mode;
// the seven counted presses depend on that.
TEST_F(Level3, NormalModePoisonsTheCandyAndClosesTheStartArea) {
    set_stories_shown(false);
    EXPECT_FALSE(play(case3, "D"));
    EXPECT_EQ(cell({3, 1}).attribute, 0x4);
    EXPECT_EQ(cell({2, 3}).glyph, "墙");
}

TEST_F(Level3, AnEntryThatIsNoNumberLeavesTheInputUsable) {
    set_stories_shown(false);
    term.type("abc def").type("42");
    ASSERT_TRUE(play(case3, through_the_opened_wall(7) + flowers_to_the_real_door + "."));
    EXPECT_TRUE(typed(fail_password));
    // If the failed number read left part of its text or an error state behind, this would not
    // return 42.
    EXPECT_EQ(read_int(term), 42);
}

TEST_F(Level3, CursorIsShownWhileThePasswordIsTyped) {
    set_stories_shown(false);
    term.show_cursor(false);  // as the game keeps it between screens
    // Nothing is typed, so input ends while the player is at the password.
    EXPECT_THROW(play(case3, through_the_opened_wall(7) + flowers_to_the_real_door), GameEnd);
    EXPECT_TRUE(term.cursor_visible());
}

}  // namespace
}  // namespace kf
