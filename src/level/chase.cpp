/*
 * Steps a chaser towards the player and decides whether a gun chord hits a target, both in far_of
 * coordinates.
 */
#include "level/chase.h"

#include "ui/ops.h"

namespace kf {

FarPos chase_step(FarPos chaser, Pos player) {
    const FarPos target = far_of(player);
    // Rows are settled before columns: from {10, 4} with the target at {6, 20} the step goes to
    // {8, 4}.
    if (target.row < chaser.row) return {chaser.row - 2, chaser.column};
    if (target.row > chaser.row) return {chaser.row + 2, chaser.column};
    if (target.column < chaser.column) return {chaser.row, chaser.column - 2};
    return {chaser.row, chaser.column + 2};
}

bool any_gun_chord(Terminal& console) {
    return GUN_A(console) || GUN_W(console) || GUN_D(console) || GUN_S(console);
}

bool gun_fires_at(Terminal& console, Pos player, FarPos target) {
    const FarPos from = far_of(player);
    const std::int64_t right = target.column - from.column;
    const std::int64_t down = target.row - from.row;
    // Zero is not near, so a target at the player's own position is never hit. With down 0 and
    // right -2, near(-right) holds and GUN_A decides.
    const auto near = [](std::int64_t cells) { return cells == 1 || cells == 2; };
    if (down == 0 && near(right) && GUN_D(console)) return true;
    if (down == 0 && near(-right) && GUN_A(console)) return true;
    if (right == 0 && near(down) && GUN_S(console)) return true;
    return right == 0 && near(-down) && GUN_W(console);
}

}  // namespace kf
