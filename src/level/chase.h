// The levels with monsters: a monster that chases two cells a turn, the
// energy gun that hits it from up to two cells, and places far off the grid.
#pragma once

#include <cstdint>

#include "console/terminal.h"
#include "level/grid.h"

namespace kf {

// A place in 64-bit coordinates, for what a level may send far off its grid
// (a monster thrown out of the map): stepping it on never overflows.
struct FarPos {
    std::int64_t row = 0;
    std::int64_t column = 0;
    bool operator==(const FarPos&) const = default;
};
constexpr FarPos far_of(Pos at) {
    return {at.row, at.column};
}

// A chaser's move: two cells towards the player, rows first; on the player's
// row towards its column, and right when it stands on the player's place.
FarPos chase_step(FarPos chaser, Pos player);

// Whether a gun chord is down (Ctrl with W, A, S or D).
bool any_gun_chord(Terminal& console);
// Whether a shot hits the target: it is in the player's row or column one or
// two cells away, and the chord of that direction is down (tested D, A, S, W).
bool gun_fires_at(Terminal& console, Pos player, FarPos target);

}  // namespace kf
