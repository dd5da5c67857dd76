#pragma once

#include "console/terminal.h"

namespace kf {

void ch_case2(Terminal& console);  // the chapter-2 level select

}  // namespace kf
