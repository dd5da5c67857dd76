#include "shell/savecode.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "os/whole_file.h"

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

// The count of levels a symbol of CN1 stands for; nullopt for any other.
std::optional<int> level_count(char symbol) {
    if (symbol == '0') return 0;
    if (symbol >= 'a' && symbol <= 'g') return symbol - 0x60;
    return std::nullopt;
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

int in_coin(std::string_view code) {
    const std::size_t index = C_O_I_N.find(at_position(code, 0));
    return index == std::string::npos ? 0 : static_cast<int>(index) * 10;
}

bool char_change(char ch, int* flags, int count) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::size_t v = ch == '\0' ? std::string::npos : ac_SET.find(upper);
    const bool known = v != std::string::npos;
    if (!known) v = 0;
    for (int bit = 0; bit < count; ++bit) flags[bit] = static_cast<int>((v >> bit) & 1U);
    return known;
}

DecodedCode decode_save_code(std::string_view code) {
    code = code.substr(0, std::min(code.size(), code_length));
    DecodedCode decoded;
    decoded.coins = in_coin(code);
    if (!char_change(at_position(code, 2), decoded.achievements.data(), 3)) {
        decoded.warnings.push_back(data_warning_text);
    }
    if (!char_change(at_position(code, 3), decoded.purchases.data(), 2)) {
        decoded.warnings.push_back(data_warning_text);
    }
    decoded.chapter1 = level_count(at_position(code, 1));
    decoded.chapter2 = level_count(at_position(code, 4));
    return decoded;
}

std::optional<std::string_view> DecodedCode::fatal() const {
    if (chapter1 && chapter2) return std::nullopt;
    return fatal_code_text;
}

}  // namespace kf
