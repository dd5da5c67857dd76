// The game's key chords: Ctrl held with a letter.
#pragma once

#include "console/terminal.h"

namespace kf {

// Chord tests: Ctrl first, then the letter, both down at this moment.
bool Ctrl_E(Terminal& console);
bool exit(Terminal& console);  // Ctrl+Z, the leave and skip chord; ends nothing by itself
bool GUN_W(Terminal& console);
bool GUN_A(Terminal& console);
bool GUN_S(Terminal& console);
bool GUN_D(Terminal& console);

}  // namespace kf
