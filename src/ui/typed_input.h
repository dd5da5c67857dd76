// Whitespace-delimited words and integers over a terminal's typed lines
// (Terminal::read_line), read as a C++ stream reads them: words left on a
// line stay for the next read of the same terminal.
#pragma once

#include <string>

#include "console/terminal.h"

namespace kf {

// The next word; throws GameEnd when input ends.
std::string read_word(Terminal& console);
// The next integer; a word that is no number gives 0 and drops the rest of
// its line. Throws GameEnd when input ends.
int read_int(Terminal& console);

// Forgets what is left of the terminal's last typed line: a terminal that
// goes away leaves nothing for one made after it.
void forget_typed_words(const Terminal& console);

}  // namespace kf
