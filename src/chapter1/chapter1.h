#pragma once

#include "console/terminal.h"

namespace kf {

void ch_case1(Terminal& console);  // the chapter-1 level select

}  // namespace kf
