#pragma once

#include "console/terminal.h"

namespace kf {

void ch_case2(Terminal& console);  // the chapter-2 level select
void case8(Terminal& console);     // level 8, the jet pack in the pipe

}  // namespace kf
