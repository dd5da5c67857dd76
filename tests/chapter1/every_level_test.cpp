// What every level of chapter 1 does alike: a replay shows no intro and pays
// nothing, and Ctrl+Z leaves at once without a word. One row per level.
#include <ostream>
#include <string>
#include <string_view>

#include "chapter1/chapter1.h"
#include "shell/state.h"
#include "support/case_names.h"
#include "support/chapter1_fixture.h"

namespace kf {
namespace {

struct LevelRow {
    const char* name;
    void (*level)(Terminal&);
    int number;
    int difficulty;
    std::string_view intro;  // its first words
    std::string win_route;   // from the first frame to the last wait
    std::string typed;       // a typed answer on the way, if any
    std::string_view win;    // the win text's first words; level 6 types none
    int entry_clears = 1;    // clears before the first frame, the intro's included
    bool gun = false;        // the energy gun, without which level 7 refuses
};

void PrintTo(const LevelRow& row, std::ostream* os) {
    *os << row.name;
}

class EveryLevel : public ::testing::TestWithParam<LevelRow>, protected test::Playground {};

TEST_P(EveryLevel, ReplayShowsNoIntroPaysNothingAndWritesNothing) {
    const LevelRow& row = GetParam();
    cs[1] = row.number;
    coin = 10 * row.number;
    set_difficulty(row.difficulty);
    set_has_gun(row.gun);
    if (!row.typed.empty()) term.type(row.typed);
    ASSERT_TRUE(play(row.level, row.win_route));
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_FALSE(typed(row.intro));
    // Without a win text, the route ending at the win's last wait shows the win.
    if (!row.win.empty()) {
        EXPECT_TRUE(typed(row.win));
    }
    expect_unpaid(10 * row.number, row.number);
}

TEST_P(EveryLevel, CtrlZLeavesAtOnceWithoutAWord) {
    const LevelRow& row = GetParam();
    cs[1] = row.number - 1;
    coin = 10 * (row.number - 1);
    set_difficulty(row.difficulty);
    set_stories_shown(false);
    set_has_gun(row.gun);
    ASSERT_TRUE(play(row.level, "D[^Z]"));
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_EQ(term.clears(), row.entry_clears + 2);  // and two frames
    EXPECT_EQ(term.output().find("按任意键"), std::string::npos);
    expect_unpaid(10 * (row.number - 1), row.number - 1);
}

INSTANTIATE_TEST_SUITE_P(Chapter1, EveryLevel,
                         ::testing::Values(LevelRow{"Level1", case1, 1, 2, "你重重摔落在地上",
                                                    "SSSDDDDDSDDSSAAASAAAA"
                                                    "SAAAA"
                                                    ".",
                                                    "", "你生气极了"},
                                           LevelRow{"Level2", case2, 2, 1, "你的头上出现了一个提示",
                                                    "W."
                                                    "T.D.",
                                                    "", "你发现墙上有一个洞"},
                                           LevelRow{"Level3", case3, 3, 1, "密码游戏,都玩过吧?",
                                                    "SS."
                                                    "SDDSDDDSDDDD"
                                                    "AAAASSSAAAASA"
                                                    ".",
                                                    "342", "你输完密码,石头上突然出现一条裂痕"},
                                           LevelRow{"Level4", case4, 4, 2, "你发现自己居然回",
                                                    "DDE2AK"
                                                    ".",
                                                    "", "你开始和发表离谱言论的乐叔争论"},
                                           // The door, not the gun: the gun ending pays on
                                           // every play.
                                           LevelRow{"Level5", case5, 5, 1, "你来到了一个黑暗的空间",
                                                    "SSSSSSS"
                                                    "WWDDWWDWDDDWWDDD"
                                                    "AAASSDSDDWDWDWDDDDSSSSDDDWWWDDDDDSSSDDWWDDWW"
                                                    ".",
                                                    "", "在你的不懈努力下", 2},
                                           LevelRow{"Level6", case6, 6, 1, "你从黑暗里冲了出来",
                                                    "SSSDSSASS"
                                                    "DDDDDDDDDDD"
                                                    "S"
                                                    ".",
                                                    "", ""},
                                           LevelRow{
                                               "Level7", case7, 7, 2, "你乘坐电梯来到了下一个矩阵",
                                               "SSSDDDSDDDDSDSSDSDSDDSDSDSSDDDDWDSDSDSD"
                                               "SDSDDDDDSSS"
                                               "[^S]"
                                               ".",
                                               "", "正当你为子弹变成负数而懊恼的时候", 1, true}),
                         test::RowName{});

}  // namespace
}  // namespace kf
