// The game's sixteen text colours as ANSI colour sequences.
#pragma once

#include <string>
#include <string_view>

#include "console/terminal.h"

namespace kf::ansi {

// The SGR foreground for a Windows text attribute: bits 0x1 blue, 0x2 green,
// 0x4 red map to ANSI's red 1, green 2, blue 4 (blue and red trade places),
// and 0x8 makes the bright colours 90-97 (0x8 alone is bright black, grey).
// The background is the one `console_colours` set: every colour the game
// uses is a foreground on the console's black.
std::string sgr_for(Attr attribute);

// The console's own colours, grey (0x7) on black, where the game starts
// them and comes back to after every reset, so that a screen looks the same
// on a terminal with a light theme as on a dark one. Clears and erases then
// paint the black too.
constexpr std::string_view console_colours = "\x1b[0;37;40m";

}  // namespace kf::ansi
