// The save code: five single-byte characters that carry the state from one
// run to the next. Position 0 coins in tens, 1 chapter-1 levels passed,
// 2 achievement bits, 3 purchase bits, 4 chapter-2 levels passed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

extern const std::string C_O_I_N;   // coin symbols, index = coins / 10
extern const std::string CN1;       // level counts 0 to 7
extern const std::string ac_SET;    // achievement digit; lookup for decoding bits
extern const std::string shop_SET;  // purchase digit when encoding

inline constexpr const char* save_file_path = "./file/userdata.txt";

char ac_change(const int* flags);    // three achievement flags
char shop_change(const int* flags);  // two purchase flags
std::string out(int coins, int chapter1, int chapter2, const int* achievements,
                const int* purchases);

// Writes the code to the save file whole or not at all, creating the folder
// when it is missing. Returns false when the file could not be written.
bool output(const std::string& code);

// Coins of position 0: 10 x the symbol's index, 0 for an unknown symbol.
int in_coin(std::string_view code);

// Sets `count` flags from the bits of ch looked up (upper-cased) in ac_SET;
// an unknown character gives no flags and false.
bool char_change(char ch, int* flags, int count);

inline constexpr std::string_view data_warning_text = "读入数据错误,请检查你的输入";
inline constexpr std::string_view fatal_code_text = "读入存档码错误,代码:0x01";

// What a typed code holds. A flag position of no alphabet gives no flags
// and a warning, in the order of the positions; a level position of no
// alphabet leaves its count unknown, and the code cannot be taken.
struct DecodedCode {
    int coins = 0;
    std::array<int, 3> achievements{};
    std::array<int, 2> purchases{};
    std::optional<int> chapter1;
    std::optional<int> chapter2;
    std::vector<std::string_view> warnings;
    // The fatal error, when a level count is unknown.
    std::optional<std::string_view> fatal() const;
};

// Decodes a typed code (its first five characters count); nothing shown.
DecodedCode decode_save_code(std::string_view code);

}  // namespace kf
