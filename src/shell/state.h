// The game's state that outlives a screen. Screens write it directly and
// read its rules through the readers below; arrays that count levels or
// settings are indexed from 1.
#pragma once

#include <string>
#include <string_view>

#include "console/terminal.h"

namespace kf {

extern int coin;      // the player's coins
extern int ac[3];     // achievements 1 to 3, 1 when won
extern int cs[3];     // cs[1] chapter-1 levels passed (0-7), cs[2] chapter 2 (0-1)
extern int shop[2];   // shop[0] energy gun bought, shop[1] energy shield bought
extern int ly;        // the network answer at login; 1 allows the update fetch
extern int news;      // 1 once the feed announced a newer version
extern int test_2_8;  // debug start mode of level 8, 0 off, 1 to 3
extern int c[4];      // c[1] difficulty 1-3, c[2] stories hidden, c[3] all level names shown

enum class Difficulty { easy = 1, normal = 2, hard = 3 };

// The difficulty set in c[1]. The settings only ever set 1 to 3; anything
// else reads as normal.
Difficulty difficulty();
// Whether the levels tell their stories (c[2] is 0).
bool stories_shown();
// Whether the level selects name the levels not open yet (c[3] is not 0).
bool all_levels_named();
// Whether a win of the chapter's level would be its first: the chapter's
// count stands just below the level.
bool first_win(int chapter, int level);
// The save code of the state as it stands now, both chapters included.
std::string progress_code();

// Takes a typed save code into the globals in the login's order: coins,
// achievements, purchases, chapter 1, chapter 2, showing each warning of the
// code. A code that cannot be taken shows its fatal error and ends the game
// with status 1 (throws GameEnd).
void load_save_code(std::string_view code, Terminal& console);

// Writes the code to the save file; when that fails, says so on the console
// in red with the code, so that the player can note it. Returns whether the
// code was written.
bool save_or_warn(const std::string& code, Terminal& console);

// Puts every global back to its value at start (tests and a fresh start).
void reset_state();

}  // namespace kf
