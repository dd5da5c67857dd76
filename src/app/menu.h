// The main menu: the chapters with their progress, the hints for the side
// screens, and the keys that open them.
#pragma once

#include "console/terminal.h"

namespace kf {

// One pass: draw the menu, wait for a key, then run, one after the other,
// the screen of every menu key that is down when its turn comes.
void menu_pass(Terminal& console);

}  // namespace kf
