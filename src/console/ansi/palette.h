// The game's sixteen text colours as ANSI colour sequences.
#pragma once

#include <string>

#include "console/terminal.h"

namespace kf::posix {

// The SGR foreground for a Windows text attribute: bits 0x1 blue, 0x2 green,
// 0x4 red map to ANSI's red 1, green 2, blue 4 (blue and red trade places),
// and 0x8 makes the bright colours 90-97 (0x8 alone is bright black, grey).
// The background stays the terminal's own.
std::string sgr_for(Attr attribute);

}  // namespace kf::posix
