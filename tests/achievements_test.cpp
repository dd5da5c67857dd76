/*
 * Checks the achievements page drawn by atimet() on a scripted terminal. The one test sets the
 * three entries of ac, lets the page run to its key wait, then rebuilds the expected lines from
 * the table and compares them whole, colours included. The fixture resets the global state first,
 * since ac outlives a page.
 */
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

struct Shown {
    std::string title;
    std::string won;
    std::string locked;
};

// Index i of this table pairs with ac[i], so the first entry belongs to ac[0] although its title
// says 1.
const std::array<Shown, 3> list{{
    {"成就1:[数学天才!]",
     "获得难度:简单\n获得条件:在第四关内使用电视收听乐叔的发言\n描述:谁教你这么计算的???",
     "获得难度:简单\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!"},
    {"成就2:[极限拉扯I]",
     "获得难度:中等\n获得条件:在第五关触发机制怪并在追逐中成功抵达终点\n描述:都说怪物很厉害,"
     "原来不过如此!",
     "获得难度:中等\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!"},
    {"成就3:['钞'能力的力量!]",
     "获得难度:中等\n获得条件:通关1-6在商店购买到[能量弹枪]后,回头打败1-5的怪物\n描述:怪物:"
     "难道这就是钞能力的火力吗...",
     "获得难度:中等\n获得条件:-\n描述:-\n该成就暂未解锁,快去自行探索吧!"},
}};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Text after the last break is pushed below the loop, so a string without a break still gives
    // one line.
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(text.substr(from, end - from));
    }
    lines.push_back(text.substr(from));
    return lines;
}

class Achievements : public ::testing::Test {
  protected:
    void SetUp() override { reset_state(); }
};

TEST_F(Achievements, OnePageWithWonAndLockedFormsByExactValue) {
    // Values other than 1 must draw the locked form: {2, 1, 0} gives one won entry between two
    // locked ones, 17 lines with the header and the closing pair.
    const std::array<int, 3> values[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 0}, {1, 0, -1}};
    for (const auto& value : values) {
        SCOPED_TRACE(::testing::PrintToString(value));
        ScriptedTerminal term;
        term.press("");
        for (int i = 0; i < 3; ++i) ac[i] = value[i];
        atimet(term);

        std::vector<std::string> expected{"成就列表(3)"};
        for (int i = 0; i < 3; ++i) {
            const bool won = value[i] == 1;
            expected.push_back(list[i].title);
            for (const std::string& line : lines_of(won ? list[i].won : list[i].locked)) {
                expected.push_back(line);
            }
            EXPECT_EQ(term.attribute_of(list[i].title), won ? 0xA : 0x8);
            // Index 1 picks the condition line, which has the plain colour in both forms.
            EXPECT_EQ(term.attribute_of(lines_of(won ? list[i].won : list[i].locked)[1]), 0x7);
        }
        expected.push_back("");
        expected.push_back("按任意键返回首页");
        EXPECT_EQ(term.lines(), expected);
        EXPECT_EQ(term.attribute_of("成就列表(3)"), 0x9);
        EXPECT_EQ(term.attribute_of("按任意键返回首页"), 0x7);
        EXPECT_EQ(term.presses_left(), 0U);
        EXPECT_EQ(term.clears(), 0);
    }
}

}  // namespace
}  // namespace kf
