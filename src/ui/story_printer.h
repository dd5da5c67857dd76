// The story printer, the game's typewriter.
#pragma once

#include <string>

#include "console/terminal.h"

namespace kf {

// The story printer: 30 ms per code-page byte, a blank ends the line, "*"
// pauses two seconds, Ctrl+Z cuts the rest.
void print(Terminal& console, std::string text);

}  // namespace kf
