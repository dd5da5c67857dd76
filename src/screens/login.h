// The login screen: the save code, the network question and the update feed.
#pragma once

#include "console/terminal.h"

namespace kf {

// Reads a save code into the globals, asks whether the game may use the
// network and, when it may, reads the update feed. A bad code ends the game
// (GameEnd{1}); end of input at either prompt ends it cleanly (GameEnd{0}).
// Leaves the cursor visible.
void read(Terminal& console);

}  // namespace kf
