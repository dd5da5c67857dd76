// What a level pays: the coin reward line, and the first win of a level,
// which raises its chapter's count, pays coins and saves the progress.
#pragma once

#include <string>

#include "console/terminal.h"
#include "shell/state.h"

namespace kf {

// The coin reward line; adds the amount to `coin`.
void get_coin(Terminal& console, int amount);

// A level of a chapter and what its first win pays.
struct FirstWin {
    int chapter;  // 1 or 2: the count in cs[chapter] it raises
    int level;    // the level's number within the count, as first_win() reads it
    int coins;
};

// On the first win: raises the chapter's count and pays the coins; returns
// whether it paid. Writes nothing: the level saves when it is ready to.
bool pay_first_win(Terminal& console, const FirstWin& win);
// Writes the progress to the save file, or says in red that it could not.
void save_progress(Terminal& console);
// Pays the first win and saves at once; returns whether it paid.
bool first_win_reward(Terminal& console, const FirstWin& win);

}  // namespace kf
