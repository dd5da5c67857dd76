// The save code: five single-byte characters that carry the state from one
// run to the next. Position 0 coins in tens, 1 chapter-1 levels passed,
// 2 achievement bits, 3 purchase bits, 4 chapter-2 levels passed.
#pragma once

#include <string>
#include <string_view>

#include "console/terminal.h"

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

// Writes the code to the save file; when that fails, says so on the console
// in red with the code, so that the player can note it. Returns whether the
// code was written.
bool save_or_warn(const std::string& code, Terminal& console);

// Coins of position 0: 10 x the symbol's index, 0 for an unknown symbol.
int in_coin(std::string_view code);

// Sets `count` flags from the bits of ch looked up (upper-cased) in ac_SET;
// an unknown character warns on the console and gives no flags.
void char_change(char ch, int* flags, int count, Terminal& console);

// Decodes a typed code into the globals in the login's order: coins,
// achievements, purchases, chapter 1, chapter 2. A bad level position shows
// the fatal message and ends the game with status 1 (throws GameEnd).
void load_save_code(std::string_view code, Terminal& console);

}  // namespace kf
