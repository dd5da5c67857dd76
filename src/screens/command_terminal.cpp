// The command terminal: slash commands typed as words, each answered on the
// screen, and the debug start modes of level 8.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "screens/screens.h"
#include "shell/savecode.h"
#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"
#include "ui/typed_input.h"

namespace kf {
namespace {

constexpr std::string_view exit_word = "/exit";

// A command and its reply: the reply in the command's attribute, then the
// lines of `rest` in the default one.
struct Command {
    std::string_view word;
    Attr attribute;
    std::string_view reply;
    std::string_view rest = {};
    int debug_mode = 0;           // the start mode of level 8 it sets, 0 for none
    bool ends_in_sample = false;  // the reply goes on with a sample save code
};

constexpr std::string_view save_code_rules =
    "存档码规则:\n1.金币\n2.第一章节通过的关卡数(abcdef)\n3.完成的成就数量(1,2,4,8)计数\n4."
    "商店的购买情况\n5.第二章节通过的关卡数(abcdef)\n\ntest:1a2a3a4a/";

constexpr std::array<Command, 8> commands{{
    {"/help", 0x2, "/help列表:",
     "/help:查看此帮助信息\n/exit:退出终端\n/psw:查看游戏存档码规则\n/versions:查看当前游戏版本\n/"
     "mods:查看当前安装的插件\n/compile:查看当前版本的编译日志\n/test-2-8-1/2/3:打开第八关的调试1/"
     "2/3模式"},
    {"/psw", 0xD, save_code_rules, {}, 0, true},
    {"/versions", 0xC, "当前游戏版本:v1.1.1\n提示:输入/compile查看当前版本编译日志"},
    {"/compile", 0xA, "编译:v1.1.1.133"},
    {"/mods", 0xD, " 当前游戏配置的mod列表:", "- v1.1-jvq-main"},
    {"/test2-8-1", 0x6, "已打开2-8的调试模式1\n返回:Okay", {}, 1},
    {"/test2-8-2", 0x6, "已打开2-8的调试模式2\n返回:Okay", {}, 2},
    {"/test2-8-3", 0x6, "已打开2-8的调试模式3\n返回:Okay", {}, 3},
}};
constexpr Command unknown{"", 0x4, "error:该指令不存在,请检查你的拼写\n/help:帮助列表"};

const Command& command_for(std::string_view word) {
    for (const Command& command : commands) {
        if (command.word == word) return command;
    }
    return unknown;
}

// A sample save code for the rules: no coins, all seven levels of chapter 1,
// all three achievements, both purchases and the level of chapter 2.
std::string sample_code() {
    constexpr int achievements[3] = {1, 1, 1};
    constexpr int purchases[2] = {1, 1};
    return out(0, 7, 1, achievements, purchases);
}

void answer(Terminal& console, const Command& command) {
    console.write("\n");
    if (command.ends_in_sample) {
        say(console, command.attribute, std::string(tr(command.reply)) + sample_code());
    } else {
        say(console, command.attribute, tr(command.reply));
    }
    if (!command.rest.empty()) say(console, 0x7, tr(command.rest));
    if (command.debug_mode != 0) set_debug_start(command.debug_mode);
}

// The next word typed; none once input has ended, which leaves the terminal
// as "/exit" does.
std::optional<std::string> next_word(Terminal& console) {
    try {
        return read_word(console);
    } catch (const GameEnd&) {
        return std::nullopt;
    }
}

}  // namespace

void cmd(Terminal& console) {
    console.show_cursor(true);
    for (;;) {
        cls(console);
        say(console, 0x8, tr("控制台(请输入指令)"));
        colorclear(console);
        const std::optional<std::string> word = next_word(console);
        if (!word || *word == exit_word) return;
        answer(console, command_for(*word));
        pause(console);
    }
}

}  // namespace kf
