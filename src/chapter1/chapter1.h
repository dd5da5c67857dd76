#pragma once

#include "console/terminal.h"

namespace kf {

void ch_case1(Terminal& console);  // the chapter-1 level select
int chapter1_level_count();        // the levels in its table

// The levels of chapter 1; each returns when it is won, lost or left.
void case1(Terminal& console);
void case2(Terminal& console);
void case3(Terminal& console);
void case4(Terminal& console);
void case5(Terminal& console);
void case6(Terminal& console);
void case7(Terminal& console);

}  // namespace kf
