#pragma once

#include "console/terminal.h"

namespace kf {

// Runs the game on a terminal until it ends; returns the exit status.
int run_game(Terminal& console);

}  // namespace kf
