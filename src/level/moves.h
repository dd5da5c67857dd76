// How the player moves: the bounds and blocking codes of a level, the move
// keys and the order they are sampled in.
#pragma once

#include <array>
#include <span>

#include "console/terminal.h"
#include "level/grid.h"
#include "level/looks.h"

namespace kf {

// The places the player may stand on, inclusive.
struct Bounds {
    int first_row;
    int last_row;
    int first_column;
    int last_column;
};
// The grid without its border, where levels 1 to 3 keep the player.
Bounds inner_bounds(const Grid& grid);

struct MoveRule {
    Bounds bounds;
    std::span<const int> blocking;  // codes a step may not enter
};

// A move key and the step it makes.
struct Direction {
    char key;
    int rows;
    int columns;
};
namespace dir {
inline constexpr Direction right{'D', 0, 1};
inline constexpr Direction left{'A', 0, -1};
inline constexpr Direction down{'S', 1, 0};
inline constexpr Direction up{'W', -1, 0};
}  // namespace dir
// The keys are sampled in this order, each step from where the last one left
// the player.
inline constexpr std::array<Direction, 4> move_keys{dir::right, dir::left, dir::down, dir::up};

inline constexpr std::array<int, 1> walls_block{cell::wall};

// One step, refused past the bounds on the coordinate it changes, off the
// grid, or into a blocking code; returns whether the player moved.
bool step(const Grid& grid, const MoveRule& rule, Pos& player, Direction direction);
// Steps for each move key that is down, in the sampling order.
void move_by_keys(Terminal& console, const Grid& grid, const MoveRule& rule, Pos& player);

}  // namespace kf
