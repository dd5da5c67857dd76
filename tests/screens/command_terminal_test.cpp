// The command terminal: each command's reply and effect, words that match
// none, several words on one line, and the end of input.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "screens/screens.h"
#include "shell/state.h"
#include "support/case_names.h"
#include "support/fresh_game.h"

namespace kf {
namespace {

constexpr std::string_view prompt = "控制台(请输入指令)";
const std::string error_reply = "error:该指令不存在,请检查你的拼写\n/help:帮助列表";

std::string first_line(std::string_view text) {
    return std::string(text.substr(0, text.find('\n')));
}

// The screen at each reply's key wait: the one the next pass cleared away.
class CommandTerminal : public testing::Test {
  protected:
    CommandTerminal() { term.keep_screens(); }

    // Types the lines, one key press per reply, then "/exit".
    void run(const std::vector<std::string>& lines, int replies) {
        for (const std::string& line : lines) term.type(line);
        term.type("/exit");
        for (int reply = 0; reply < replies; ++reply) term.press("X");
        cmd(term);
    }
    const test::Rows& reply_screen(std::size_t reply) const {
        return term.kept_screens().at(reply + 1).rows;
    }
    std::vector<std::string> reply_lines(std::size_t reply) const {
        return test::lines_of(reply_screen(reply));
    }

    test::FreshGame game;
    test::ScriptedTerminal& term = game.term;
};

struct CommandCase {
    const char* word;
    std::string reply;  // the text under the empty line, lines joined by line breaks
    Attr attribute;
    Attr last_line_attribute;
    int debug_mode;  // test_2_8 afterwards; it starts at 0
};

void PrintTo(const CommandCase& row, std::ostream* os) {
    *os << row.word;
}

class Commands : public CommandTerminal, public testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, AnswerUnderAnEmptyLineInTheirColoursAndSetTheirMode) {
    const CommandCase& row = GetParam();
    run({row.word}, 1);
    EXPECT_EQ(term.presses_left(), 0U);
    const std::vector<std::string> lines = reply_lines(0);
    ASSERT_GE(lines.size(), 4U);
    EXPECT_EQ(lines[0], prompt);
    EXPECT_EQ(test::cell_of(reply_screen(0), 0, 0).attribute, 0x8);
    EXPECT_EQ(lines[1], row.word) << "the typed word is echoed";
    EXPECT_EQ(lines[2], "");
    std::string reply;
    for (std::size_t at = 3; at < lines.size(); ++at) reply += (at > 3 ? "\n" : "") + lines[at];
    EXPECT_EQ(reply, row.reply);
    EXPECT_EQ(test::cell_of(reply_screen(0), 3, 1).attribute, row.attribute);
    EXPECT_EQ(test::cell_of(reply_screen(0), static_cast<int>(lines.size()) - 1, 1).attribute,
              row.last_line_attribute);
    EXPECT_EQ(test_2_8, row.debug_mode);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    testing::Values(
        CommandCase{"/help",
                    std::string("/help列表:") + "\n" +
                        "/help:查看此帮助信息\n/exit:退出终端\n/psw:查看游戏存档码规则\n/"
                        "versions:查看当前游戏版本\n/mods:查看当前安装的插件\n/"
                        "compile:查看当前版本的编译日志\n/test-2-8-1/2/3:打开第八关的调试1/2/3模式",
                    0x2, 0x7, 0},
        CommandCase{
            "/psw",
            std::string(
                "存档码规则:\n1.金币\n2.第一章节通过的关卡数(abcdef)\n3.完成的成就数量(1,2,4,8)"
                "计数\n4.商店的购买情况\n5.第二章节通过的关卡数(abcdef)\n\ntest:1a2a3a4a/") +
                "Ag73a",
            0xD, 0xD, 0},
        CommandCase{"/versions", "当前游戏版本:v1.1.1\n提示:输入/compile查看当前版本编译日志", 0xC,
                    0xC, 0},
        CommandCase{"/compile", "编译:v1.1.1.133", 0xA, 0xA, 0},
        CommandCase{"/mods", std::string(" 当前游戏配置的mod列表:") + "\n" + "- v1.1-jvq-main", 0xD,
                    0x7, 0},
        CommandCase{"/test2-8-1", "已打开2-8的调试模式1\n返回:Okay", 0x6, 0x6, 1},
        CommandCase{"/test2-8-2", "已打开2-8的调试模式2\n返回:Okay", 0x6, 0x6, 2},
        CommandCase{"/test2-8-3", "已打开2-8的调试模式3\n返回:Okay", 0x6, 0x6, 3},
        // Capitals, and the debug commands as the help spells them, are no commands.
        CommandCase{"/EXIT", error_reply, 0x4, 0x4, 0},
        CommandCase{"/Help", error_reply, 0x4, 0x4, 0},
        CommandCase{"/test-2-8-1", error_reply, 0x4, 0x4, 0},
        CommandCase{"hello", error_reply, 0x4, 0x4, 0}),
    test::PrintedName());

TEST_F(CommandTerminal, SwitchesTheCursorOnAndLeavesAtOnceOnExit) {
    term.show_cursor(false);
    term.press("X");
    run({}, 0);
    EXPECT_TRUE(term.cursor_visible());
    EXPECT_EQ(term.presses_left(), 1U) << "no reply and no wait";
    EXPECT_EQ(term.lines(), (std::vector<std::string>{std::string(prompt), "/exit"}));
}

TEST_F(CommandTerminal, WordsLeftOnALineAreTheNextCommandsAndEmptyLinesNone) {
    test_2_8 = 3;
    run({"/test-2-8-1 /test2-8-2", "", "   ", "/compile"}, 3);
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_EQ(reply_lines(0).at(3), first_line(error_reply));
    // The second word is answered without new typing, so nothing is echoed.
    const std::vector<std::string> second = reply_lines(1);
    ASSERT_EQ(second.size(), 4U);
    EXPECT_EQ(second[1], "");
    EXPECT_EQ(second[2], first_line("已打开2-8的调试模式2\n返回:Okay"));
    // The empty lines are echoed and then passed over.
    const std::vector<std::string> third = reply_lines(2);
    EXPECT_EQ(third, (std::vector<std::string>{std::string(prompt), "", "", "/compile", "",
                                               "编译:v1.1.1.133"}));
    EXPECT_EQ(test_2_8, 2);
}

TEST_F(CommandTerminal, EndOfInputLeavesAsExitDoes) {
    term.type("/test2-8-1");
    term.press("X");
    cmd(term);  // returns: no endless repeat of the last command
    EXPECT_EQ(test_2_8, 1);
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_TRUE(term.shows(prompt));
}

}  // namespace
}  // namespace kf
