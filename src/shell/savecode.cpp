#include "shell/savecode.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "ui/ops.h"
#include "os/whole_file.h"
#include "shell/state.h"

namespace kf {

// The coin alphabet is part of the save-code format: codes written by one
// build are read by every other, so it never changes.
const std::string C_O_I_N = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string CN1 = "0abcdefg";
const std::string ac_SET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
const std::string shop_SET = "0123456789";

namespace {

constexpr std::size_t code_length = 5;

// The character at a position, or NUL where the typed word is too short (a
// character of no alphabet).
char at_position(std::string_view code, std::size_t position) {
    return position < code.size() ? code[position] : '\0';
}

char level_symbol(int count) {
    return CN1[static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(CN1.size()) - 1))];
}

[[noreturn]] void fatal_code_error(Terminal& console) {
    say(console, 0xC, "读入存档码错误,代码:0x01");
    wait(console, Seconds(1));
    colorclear(console);
    throw GameEnd{1};
}

int level_count(char symbol, Terminal& console) {
    if (symbol == '0') return 0;
    if (symbol >= 'a' && symbol <= 'g') return symbol - 0x60;
    fatal_code_error(console);
}

}  // namespace

char ac_change(const int* flags) {
    const int v = (flags[0] == 1 ? 1 : 0) + (flags[1] == 1 ? 2 : 0) + (flags[2] == 1 ? 4 : 0);
    return ac_SET[static_cast<std::size_t>(v) % ac_SET.size()];
}

char shop_change(const int* flags) {
    const int v = (flags[0] == 1 ? 1 : 0) + (flags[1] == 1 ? 2 : 0);
    return shop_SET[static_cast<std::size_t>(v) % shop_SET.size()];
}

std::string out(int coins, int chapter1, int chapter2, const int* achievements,
                const int* purchases) {
    // 260 coins and more keep the last symbol, so that the code keeps its
    // five positions and as many coins as it can.
    const int last_symbol = static_cast<int>(C_O_I_N.size()) - 1;
    std::string code;
    code += C_O_I_N[static_cast<std::size_t>(std::clamp(coins / 10, 0, last_symbol))];
    code += level_symbol(chapter1);
    code += ac_change(achievements);
    code += shop_change(purchases);
    code += level_symbol(chapter2);
    return code;
}

bool output(const std::string& code) {
    const std::filesystem::path target(save_file_path);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    return write_whole_file(target, code);
}

bool save_or_warn(const std::string& code, Terminal& console) {
    if (output(code)) return true;
    say(console, 0xC, "存档失败,无法写入./file/userdata.txt,请记下你的存档码:" + code);
    colorclear(console);
    return false;
}

int in_coin(std::string_view code) {
    const std::size_t index = C_O_I_N.find(at_position(code, 0));
    return index == std::string::npos ? 0 : static_cast<int>(index) * 10;
}

void char_change(char ch, int* flags, int count, Terminal& console) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::size_t v = ch == '\0' ? std::string::npos : ac_SET.find(upper);
    if (v == std::string::npos) {
        say(console, 0xC, "读入数据错误,请检查你的输入");
        wait(console, Seconds(1));
        colorclear(console);
        v = 0;
    }
    for (int bit = 0; bit < count; ++bit) flags[bit] = static_cast<int>((v >> bit) & 1U);
}

void load_save_code(std::string_view code, Terminal& console) {
    code = code.substr(0, std::min(code.size(), code_length));
    coin = in_coin(code);
    char_change(at_position(code, 2), ac, 3, console);
    char_change(at_position(code, 3), shop, 2, console);
    cs[1] = level_count(at_position(code, 1), console);
    cs[2] = level_count(at_position(code, 4), console);
}

}  // namespace kf
