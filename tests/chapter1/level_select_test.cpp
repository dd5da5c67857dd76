/*
 * Plays the level list screen through scripted key routes and checks what it draws, which key
 * starts which level, the title shown before a level, and the return to the main menu. Each test
 * takes a row of a table, puts the row's progress in `cs[1]` and sets any other state it needs
 * before it calls `play` on `ch_case1`. The result of `play` tells a screen that returned (true)
 * from one still waiting when the route ran out (false). The texts in `names` are shared by the
 * list, key and title tests, so a changed level name is changed once.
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

using test::ColourRun;

// The three forms of a level's line in the list. The plain form also heads the level's title
// screen. Level 1 leaves the locked form empty because it is passed or current in every row of the
// list test.
struct Names {
    std::string_view name;
    std::string_view current;
    std::string_view locked;
};
// Index 0 is level 1, so `names[3]` is level 4. The list test reads one state letter per entry, in
// this order.
const std::vector<Names> names{
    {"第一关:初探矩阵", "第一关:初探矩阵(冒险中)", ""},
    {"第二关:千万别手欠!", "第二关:千万别手欠!(冒险中)", "第二关:暂未解锁"},
    {"第三关:我的密码!", "第三关:我的密码!(冒险中)", "第三关:暂未解锁"},
    {"第四关:两面夹击", "第四关:两面夹击(冒险中)", "第四关:暂未解锁"},
    {"第五关:天黑请闭眼", "第五关:天黑请闭眼(冒险中)", "第五关:暂未解锁"},
    {"第六关:防不胜防!", "第六关:防不胜防!(冒险中)", "第六关:暂未解锁"},
    {"第七关:千万别手欠2(boss!)", "第七关:千万别手欠2(boss挑战中!)", "第七关:暂未解锁"},
};
constexpr std::string_view challenge_unmade = "挑战关卡I:暂未制作,敬请期待!";
constexpr std::string_view challenge_named = "挑战关卡I:拼手速大战!(敬请期待)";

// The title screen of a level, as it stands between its clear and the level.
std::string title_of(std::string_view name) {
    // The difficulty label on the next line is what tells a title from the list, where a level's
    // plain name can also stand on a line of its own.
    return std::string(name) + "\n当前难度:";
}

// True if `wanted` appears in `runs` as one unbroken stretch, text and colour alike. Adding to
// `at` instead of subtracting sizes keeps the unsigned arithmetic from wrapping: with 4 runs and 6
// wanted, 0 + 6 <= 4 fails at once and the result is false.
bool ran_in_order(const std::vector<ColourRun>& runs, const std::vector<ColourRun>& wanted) {
    for (std::size_t at = 0; at + wanted.size() <= runs.size(); ++at) {
        if (std::equal(wanted.begin(), wanted.end(),
                       runs.begin() + static_cast<std::ptrdiff_t>(at))) {
            return true;
        }
    }
    return false;
}

struct ListCase {
    int passed;
    int names_shown;
    // Needs one letter for each entry of `names`, level 1 first: with 3 passed, "PPPCLLL" makes
    // level 4 the current one. With all 7 passed no level is current.
    std::string states;  // per level: P passed, C current, L locked
};

void PrintTo(const ListCase& row, std::ostream* os) {
    *os << "passed " << row.passed << " all named " << row.names_shown;
}

class LevelList : public ::testing::TestWithParam<ListCase>, protected test::Playground {};

TEST_P(LevelList, ShowsEachLevelInTheColourAndFormOfItsState) {
    const ListCase& row = GetParam();
    cs[1] = row.passed;
    set_all_levels_named(row.names_shown != 0);
    // The "." answers one wait without a key, so the list must still be waiting when the route
    // ends.
    EXPECT_FALSE(play(ch_case1, "."));
    const std::vector<std::string> lines = term.lines();
    // Stops the test here on a short screen, since the lines below are read by index.
    ASSERT_GE(lines.size(), 13U);
    EXPECT_EQ(term.attribute_of("开始冒险吧!"), 0x8);
    for (std::size_t level = 0; level < names.size(); ++level) {
        SCOPED_TRACE(level + 1);
        const char state = row.states[level];
        // Only a locked level depends on `names_shown`: with 0 passed, level 2 reads as locked
        // when it is 0 and shows its plain name when it is 1. The colour below stays that of a
        // locked level in both cases.
        const std::string_view text = state == 'P'           ? names[level].name
                                      : state == 'C'         ? names[level].current
                                      : row.names_shown != 0 ? names[level].name
                                                             : names[level].locked;
        const Attr attribute = state == 'P' ? 0xA : state == 'C' ? 0xC : 0x8;
        EXPECT_EQ(lines[level + 1], text);
        EXPECT_EQ(term.cell_at(static_cast<int>(level) + 1, 0).attribute, attribute);
    }
    const std::string_view challenge = row.names_shown != 0 ? challenge_named : challenge_unmade;
    EXPECT_EQ(lines[8], challenge);
    EXPECT_EQ(term.attribute_of(challenge), 0x8);
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(
        term.attribute_of("温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!"),
        0xD);
    // The tips end the list with an empty line, and the wait is in the default colour.
    EXPECT_EQ(
        term.runs_since_clear().back(),
        (ColourRun{
            0x9,
            "如果想游玩关卡,请按下关卡编号+3对应的数字按键\n小贴士:单击按键B即可返回首页!\n\n"}));
    EXPECT_EQ(term.attribute(), 0x7);
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelList,
                         ::testing::Values(ListCase{0, 0, "CLLLLLL"}, ListCase{0, 1, "CLLLLLL"},
                                           ListCase{3, 0, "PPPCLLL"}, ListCase{6, 0, "PPPPPPC"},
                                           ListCase{7, 0, "PPPPPPP"}),
                         test::PrintedName());

struct KeyCase {
    const char* name;
    int passed;
    std::string keys;
    // Compared with every plain name, so a row also checks that no other level started; empty
    // matches none.
    std::string_view starts;  // the level started, or empty
    bool returns;             // back to the main menu within the script
};

void PrintTo(const KeyCase& row, std::ostream* os) {
    *os << row.name;
}

class LevelKeys : public ::testing::TestWithParam<KeyCase>, protected test::Playground {};

TEST_P(LevelKeys, StartTheFirstOpenLevelOrReturnOrDrawTheListAgain) {
    const KeyCase& row = GetParam();
    cs[1] = row.passed;
    // A started level finds the route used up at its first wait, so `play` gives false there too.
    // The title search below is what tells it from a list that was drawn again.
    const bool returned = play(ch_case1, row.keys);
    EXPECT_EQ(returned, row.returns);
    for (const Names& level : names) {
        EXPECT_EQ(term.output().find(title_of(level.name)) != std::string::npos,
                  level.name == row.starts)
            << level.name;
    }
    if (row.starts.empty() && !row.returns) {
        // Drawn again and waiting: the list is on screen.
        EXPECT_EQ(term.lines().front(), "开始冒险吧!");
    }
}

// Level n has the key n + 3, with 0 standing for level 7, and opens once n - 1 levels are passed:
// 7 starts level 4 with 3 passed but not with 2. Of two open levels held together the lower one
// starts, and B counts only if no open level's key is held with it.
INSTANTIATE_TEST_SUITE_P(
    Keys, LevelKeys,
    ::testing::Values(KeyCase{"FourStartsLevelOne", 0, "4", names[0].name, false},
                      KeyCase{"FourAndFiveStartLevelOne", 0, "[45]", names[0].name, false},
                      KeyCase{"FiveIsLockedAtTheStart", 0, "5", "", false},
                      KeyCase{"FiveStartsLevelTwo", 1, "5", names[1].name, false},
                      KeyCase{"SixStartsLevelThree", 2, "6", names[2].name, false},
                      KeyCase{"FiveAndSixStartLevelTwo", 2, "[56]", names[1].name, false},
                      KeyCase{"SevenStartsLevelFour", 3, "7", names[3].name, false},
                      KeyCase{"SevenIsLockedBelowThreePassed", 2, "7", "", false},
                      KeyCase{"LockedSevenAndBReturn", 2, "[7B]", "", true},
                      KeyCase{"EightStartsLevelFive", 4, "8", names[4].name, false},
                      KeyCase{"EightIsLockedBelowFourPassed", 3, "8", "", false},
                      KeyCase{"NineWithFourPassedDoesNothing", 4, "9", "", false},
                      KeyCase{"NineStartsLevelSix", 5, "9", names[5].name, false},
                      // Without the gun level 7 refuses at once, and the list
                      // returns with it.
                      KeyCase{"ZeroStartsLevelSeven", 6, "0", names[6].name, true},
                      KeyCase{"ZeroLockedBelowSix", 5, "0", "", false},
                      KeyCase{"BReturns", 0, "B", "", true},
                      KeyCase{"LockedKeyAndBReturn", 0, "[5B]", "", true},
                      KeyCase{"OpenLevelKeyIsTestedBeforeB", 0, "[4B]", names[0].name, false}),
    test::RowName{});

struct TitleCase {
    int passed;
    int difficulty;
    std::string key;
    std::string_view name;
    // Carries its own line break, while the test adds the one after `readout`.
    ColourRun word;
    std::string_view readout;
};

void PrintTo(const TitleCase& row, std::ostream* os) {
    *os << "level " << row.passed + 1 << " difficulty " << row.difficulty;
}

class LevelTitle : public ::testing::TestWithParam<TitleCase>, protected test::Playground {};

TEST_P(LevelTitle, ShowsNameDifficultyAndReadOutThenWaitsThreeSeconds) {
    const TitleCase& row = GetParam();
    cs[1] = row.passed;
    set_difficulty(row.difficulty);
    set_stories_shown(false);  // no intro: the level's first turn follows the title at once
    // False because the level has started and waits for a key the route does not have.
    EXPECT_FALSE(play(ch_case1, row.key));
    // The title line's last glyph, then the title screen.
    EXPECT_TRUE(ran_in_order(term.runs(), {{0x5, "记\n"},
                                           {0x7, std::string(row.name) + "\n"},
                                           {0x8, "当前难度:"},
                                           row.word,
                                           {0xD, std::string(row.readout) + "\n"},
                                           {0x3, "游戏将在3秒后开始\n"}}));
    // Compares the whole list of sleeps, so a second sleep anywhere in the list, the title or the
    // level's first turn would fail as well.
    EXPECT_EQ(term.sleeps(), (std::vector<Millis>{Millis(3000)}));
}

// The mode word follows the difficulty alone, while the read-out varies with level and difficulty:
// level 1 goes from 0.5 to 0.6 between difficulties 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Titles, LevelTitle,
    ::testing::Values(
        TitleCase{0, 1, "4", names[0].name, {0xA, "简单模式\n"}, "综合难度:1.0 坑人指数:0.5"},
        TitleCase{0, 2, "4", names[0].name, {0xE, "普通模式\n"}, "综合难度:1.0 坑人指数:0.6"},
        TitleCase{1, 3, "5", names[1].name, {0xC, "困难模式\n"}, "综合难度:1.1 坑人指数:0.8"},
        TitleCase{2, 2, "6", names[2].name, {0xE, "普通模式\n"}, "综合难度:1.0 坑人指数:1.0"}),
    test::PrintedName());

struct AfterLevel {
    const char* name;
    int passed;
    int difficulty;
    // In "5W.T.D." the list takes the 5 and level 2 takes the other six presses, the last "."
    // being its closing wait.
    std::string keys;  // the level key, then the play to its end
};

void PrintTo(const AfterLevel& row, std::ostream* os) {
    *os << row.name;
}

class LevelSelectAfter : public ::testing::TestWithParam<AfterLevel>, protected test::Playground {};

TEST_P(LevelSelectAfter, ALevelThatEndsGoesBackToTheMainMenu) {
    const AfterLevel& row = GetParam();
    cs[1] = row.passed;
    set_difficulty(row.difficulty);
    // With stories on, a first play would show its intro, whose wait would take a press meant for
    // the level.
    set_stories_shown(false);
    ASSERT_TRUE(play(ch_case1, row.keys));
    // Together with the return above, this shows that the level ended on the route's last press
    // and not earlier.
    EXPECT_EQ(term.presses_left(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelSelectAfter,
                         ::testing::Values(AfterLevel{"LeftWithCtrlZ", 0, 2, "4[^Z]"},
                                           AfterLevel{"Lost", 1, 2, "5A."},
                                           AfterLevel{"Won", 1, 1, "5W.T.D."}),
                         test::RowName{});

}  // namespace
}  // namespace kf
