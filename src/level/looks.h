// How the places of a level look, and how a frame of them is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/terminal.h"
#include "level/grid.h"
#include "ui/ops.h"

namespace kf {

// Cell codes that mean the same in levels 1 to 4.
namespace cell {
constexpr int empty = 0;
constexpr int wall = 1;
constexpr int door = 2;
}  // namespace cell

// A two-column glyph as the code writes it, in Chinese, with the role it
// plays in the catalogue: the same Chinese glyph can stand for two things
// (电 is a television and a torch) that other languages draw apart.
struct Tile {
    std::string_view context;
    std::string_view chinese;
};
constexpr Tile tile(std::string_view chinese) {
    return {"tile", chinese};
}
constexpr Tile tile(std::string_view context, std::string_view chinese) {
    return {context, chinese};
}

// How a place is shown: its two-column glyph and the attribute set before it;
// no attribute means the glyph is written in whatever attribute is set.
struct Shown {
    Tile glyph;
    std::optional<Attr> attribute;
};

// How a cell code is drawn.
struct Look {
    int code;
    Tile glyph;
    std::optional<Attr> attribute;
};
using Looks = std::span<const Look>;

inline constexpr Look empty_look{cell::empty, tile("  "), std::nullopt};
inline constexpr Look green_wall_look{cell::wall, tile("墙"), 0xA};
inline constexpr Look blue_door_look{cell::door, tile("门"), 0x9};

inline constexpr Attr hint_attribute = 0xD;
inline constexpr Shown player_shown{tile("我"), 0x7};
// A place outside the view window of a dark level.
inline constexpr Shown unseen{tile("??"), 0x8};

// A glyph as the player's language draws it.
std::string_view drawn(Tile glyph);

// The look of a code; a code the level has no look for is an empty cell.
Shown look_of(Looks looks, int code);
// A place as most levels show it: the player, else the cell's own look.
Shown plain_view(const Grid& grid, Looks looks, Pos player, Pos at);

// The view window of a dark level: the square of places within the radius of
// the player in both rows and columns. Safe for any coordinates and radius.
bool in_view(Pos player, std::int64_t radius, Pos at);

// The hint line in its attribute, then a line break and an empty line.
void draw_hint(Terminal& console, std::string_view hint, Attr attribute);
// Rows by columns of places, each shown as the level says, a line break
// after each row.
template <class View>
void draw_places(Terminal& console, int rows, int columns, View view) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Shown shown = view(Pos{row, column});
            if (shown.attribute) console.set_attribute(*shown.attribute);
            console.write(drawn(shown.glyph));
        }
        console.write("\n");
    }
}
// The frame of a plain turn: a clear screen, the hint line, the grid with the
// player, and the default attribute.
void draw_turn(Terminal& console, std::string_view hint, Attr hint_colour, const Grid& grid,
               Looks looks, Pos player);

// The player, or "??" for a place outside the view window; none for a place
// the player can see, which the level then shows as it likes.
std::optional<Shown> darkness(Pos player, std::int64_t radius, Pos at);

}  // namespace kf
