// The game's state that outlives a screen. Levels and screens read and write
// it through the named readers and writers below; the globals behind them
// keep the names the game has always used (the save code and the tests that
// set a state up whole use them). Arrays that count levels or settings are
// indexed from 1.
#pragma once

#include <cstddef>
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

int coins();
void add_coins(int amount);
void pay_coins(int amount);

bool has_gun();     // the energy gun bought (shop[0])
bool has_shield();  // the energy shield (shop[1]), never sold
void set_has_gun(bool owned);

// Achievements 0 to 2; only exactly 1 counts as won.
bool achievement_won(std::size_t index);
void win_achievement(std::size_t index);

// The levels passed of chapter 1 or 2 (cs[chapter]).
int levels_passed(int chapter);
void set_levels_passed(int chapter, int count);

// The answer to the login's network question; 1 allows the update fetch.
void set_network_answer(int answer);
bool network_allowed();
// The update feed announced a newer version.
void announce_news();
bool has_news();

// Where level 8 starts (test_2_8): 0 at its start, 1 to 3 further on.
int debug_start();
void set_debug_start(int mode);

// The settings console's switches: the difficulty 1 to 3 (c[1]), whether
// the levels tell their stories (c[2] is 0), whether the level selects name
// the levels not open yet (c[3]).
void set_difficulty(int setting);
void set_stories_shown(bool shown);
void set_all_levels_named(bool named);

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
