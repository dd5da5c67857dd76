#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screens/achievement_list.h"
#include "screens/screens.h"
#include "shell/state.h"
#include "support/scripted_terminal.h"

namespace kf {
namespace {

using test::lines_of;
using test::ScriptedTerminal;

class Achievements : public ::testing::Test {
  protected:
    void SetUp() override { reset_state(); }
};

TEST_F(Achievements, OnePageWithWonAndLockedFormsByExactValue) {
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
            expected.emplace_back(achievements[i].title);
            for (std::string& line : lines_of(won ? achievements[i].won : achievements[i].locked)) {
                expected.push_back(line);
            }
            EXPECT_EQ(term.attribute_of(achievements[i].title), won ? 0xA : 0x8);
            EXPECT_EQ(
                term.attribute_of(lines_of(won ? achievements[i].won : achievements[i].locked)[1]),
                0x7);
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
