/*
 * Each held key is tried as a separate step, and the player's place changes only after the bounds,
 * the grid and the blocking codes have all allowed it.
 */
#include "level/moves.h"

#include <algorithm>
#include <optional>

namespace kf {
namespace {

bool within(int value, int first, int last) {
    return value >= first && value <= last;
}

}  // namespace

Bounds inner_bounds(const Grid& grid) {
    // Ten rows give 1 to 8. With fewer than three, the last falls below the first and no row is
    // allowed.
    return {1, grid.rows() - 2, 1, grid.columns() - 2};
}

bool step(const Grid& grid, const MoveRule& rule, Pos& player, Direction direction) {
    const Pos target{player.row + direction.rows, player.column + direction.columns};
    if (direction.rows != 0 && !within(target.row, rule.bounds.first_row, rule.bounds.last_row)) {
        return false;
    }
    if (direction.columns != 0 &&
        !within(target.column, rule.bounds.first_column, rule.bounds.last_column)) {
        return false;
    }
    const std::optional<int> code = grid.at(target);
    if (!code) return false;
    if (std::find(rule.blocking.begin(), rule.blocking.end(), *code) != rule.blocking.end()) {
        return false;
    }
    player = target;
    return true;
}

void move_by_keys(Terminal& console, const Grid& grid, const MoveRule& rule, Pos& player) {
    for (const Direction& direction : move_keys) {
        // With D and A both held, a player in column 4 goes to 5 and back, but ends in 3 if 5 is
        // blocked.
        if (held(console, direction.key)) step(grid, rule, player, direction);
    }
}

}  // namespace kf
