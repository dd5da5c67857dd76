// The achievements list, against the screen the player sees, written out.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screens/screens.h"
#include "shell/state.h"
#include "support/scripted_terminal.h"

namespace kf {
namespace {

using test::ScriptedTerminal;
using Block = std::vector<std::string>;

// Each achievement's title and lines when won, and when not.
const std::array<Block, 3> won_blocks{{
    {"成就1:[数学天才!]", "获得难度:简单", "获得条件:在第四关内使用电视收听乐叔的发言",
     "描述:谁教你这么计算的???"},
    {"成就2:[极限拉扯I]", "获得难度:中等", "获得条件:在第五关触发机制怪并在追逐中成功抵达终点",
     "描述:都说怪物很厉害,原来不过如此!"},
    {"成就3:['钞'能力的力量!]", "获得难度:中等",
     "获得条件:通关1-6在商店购买到[能量弹枪]后,回头打败1-5的怪物",
     "描述:怪物:难道这就是钞能力的火力吗..."},
}};
// A locked block keeps the title and difficulty, hides condition and description behind a dash,
// and adds a fifth line. That line differs for the third achievement, so the blocks can't share
// one text.
const std::array<Block, 3> locked_blocks{{
    {"成就1:[数学天才!]", "获得难度:简单", "获得条件:-", "描述:-",
     "该成就暂未解锁,快去冒险模式探险吧!"},
    {"成就2:[极限拉扯I]", "获得难度:中等", "获得条件:-", "描述:-",
     "该成就暂未解锁,快去冒险模式探险吧!"},
    {"成就3:['钞'能力的力量!]", "获得难度:中等", "获得条件:-", "描述:-",
     "该成就暂未解锁,快去自行探索吧!"},
}};

class Achievements : public ::testing::Test {
  protected:
    // The values in ac are globals that the test overwrites and does not restore, so each test
    // starts from a reset.
    void SetUp() override { reset_state(); }
};

struct ListCase {
    std::array<int, 3> values;  // ac[0] to ac[2]
    std::string forms;          // per achievement: W won, L locked
};

// Only the value 1 counts as won. In the row {2, 1, 0} the 2 must give the locked form, which a
// plain test for non-zero would get wrong.
TEST_F(Achievements, OnePageWithWonAndLockedFormsByExactValue) {
    const ListCase cases[] = {
        {{0, 0, 0}, "LLL"}, {{1, 1, 1}, "WWW"}, {{2, 1, 0}, "LWL"}, {{1, 0, -1}, "WLL"}};
    for (const ListCase& row : cases) {
        SCOPED_TRACE(row.forms);
        // A new terminal for each row keeps the lines and counts of one list out of the next.
        ScriptedTerminal term;
        term.press("");
        for (int i = 0; i < 3; ++i) ac[i] = row.values[i];
        atimet(term);

        std::vector<std::string> expected{"成就列表(3)"};
        for (std::size_t i = 0; i < 3; ++i) {
            const bool won = row.forms[i] == 'W';
            const Block& block = won ? won_blocks[i] : locked_blocks[i];
            expected.insert(expected.end(), block.begin(), block.end());
            // The colour marks the title alone; the condition line is 0x7 in both forms.
            EXPECT_EQ(term.attribute_of(block[0]), won ? 0xA : 0x8);
            EXPECT_EQ(term.attribute_of(block[2]), 0x7);
        }
        expected.push_back("");
        expected.push_back("按任意键返回首页");
        EXPECT_EQ(term.lines(), expected);
        EXPECT_EQ(term.attribute_of("成就列表(3)"), 0x9);
        EXPECT_EQ(term.attribute_of("按任意键返回首页"), 0x7);
        EXPECT_EQ(term.presses_left(), 0U);
        // The list does not clear the screen itself, so a caller that wants an empty one must
        // clear it first.
        EXPECT_EQ(term.clears(), 0);
    }
}

}  // namespace
}  // namespace kf
