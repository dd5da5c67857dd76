/*
 * Turns cell codes into glyphs and colours, and draws a turn's frame from them. draw_turn() hands
 * draw_places() a view that asks plain_view() about each place, which puts the player above the
 * cell's look. Dark levels can ask darkness() first and choose their own look when it returns
 * none.
 */
#include "level/looks.h"

#include <algorithm>

#include "text/catalogue.h"

namespace kf {
namespace {

// The distance of two coordinates, without overflow for any ints.
std::int64_t distance(int from, int to) {
    // Widening before subtracting matters: from the lowest int to the highest is 4294967295, too
    // much for a 32-bit int.
    const std::int64_t difference = static_cast<std::int64_t>(to) - from;
    return difference < 0 ? -difference : difference;
}

}  // namespace

std::string_view drawn(Tile glyph) {
    return tr(glyph.context, glyph.chinese);
}

Shown look_of(Looks looks, int code) {
    // If a code is listed twice, the first look wins.
    const auto found = std::find_if(looks.begin(), looks.end(),
                                    [code](const Look& look) { return look.code == code; });
    const Look& look = found == looks.end() ? empty_look : *found;
    return {look.glyph, look.attribute};
}

Shown plain_view(const Grid& grid, Looks looks, Pos player, Pos at) {
    if (at == player) return player_shown;
    return look_of(looks, grid.at(at).value_or(cell::empty));
}

// Radius 1 shows a three by three square; a negative radius shows nothing.
bool in_view(Pos player, std::int64_t radius, Pos at) {
    return distance(player.row, at.row) <= radius && distance(player.column, at.column) <= radius;
}

void draw_hint(Terminal& console, std::string_view hint, Attr attribute) {
    put(console, attribute, tr(hint));
    console.write("\n\n");
}

void draw_turn(Terminal& console, std::string_view hint, Attr hint_colour, const Grid& grid,
               Looks looks, Pos player) {
    cls(console);
    draw_hint(console, hint, hint_colour);
    draw_places(console, grid.rows(), grid.columns(),
                [&](Pos at) { return plain_view(grid, looks, player, at); });
    colorclear(console);
}

std::optional<Shown> darkness(Pos player, std::int64_t radius, Pos at) {
    // Tested before the window, so the player is drawn whatever the radius.
    if (at == player) return player_shown;
    if (!in_view(player, radius, at)) return unseen;
    return std::nullopt;
}

}  // namespace kf
