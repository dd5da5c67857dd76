// What every level of chapter 1 is built from: the level kit, and what a
// first win of the chapter pays.
#pragma once

#include "level/kit.h"
#include "shell/state.h"

namespace kf {

// What the first win of a chapter-1 level pays, 10 coins unless it says more.
constexpr FirstWin chapter1_win(int level, int coins = 10) {
    return {1, level, coins};
}

}  // namespace kf
