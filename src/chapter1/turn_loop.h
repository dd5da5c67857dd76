// The pieces every grid level of chapter 1 is built from: how cells look,
// how a frame is drawn, how the player moves, story screens and the endings.
// Each level writes its own loop of turns from these, its steps named in the
// order the level needs: draw the frame, the checks before the wait, wait,
// the moves, the leave test, the triggers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/ops.h"
#include "console/terminal.h"
#include "shell/grid.h"
#include "shell/reward.h"

namespace kf {

// Cell codes that mean the same in levels 1 to 4.
namespace cell {
constexpr int empty = 0;
constexpr int wall = 1;
constexpr int door = 2;
}  // namespace cell

// How a place is shown: its two-column glyph and the attribute set before it;
// no attribute means the glyph is written in whatever attribute is set.
struct Shown {
    std::string_view glyph;
    std::optional<Attr> attribute;
};

// How a cell code is drawn.
struct Look {
    int code;
    std::string_view glyph;
    std::optional<Attr> attribute;
};
using Looks = std::span<const Look>;

inline constexpr Look empty_look{cell::empty, "  ", std::nullopt};
inline constexpr Look green_wall_look{cell::wall, "墙", 0xA};
inline constexpr Look blue_door_look{cell::door, "门", 0x9};

inline constexpr Attr hint_attribute = 0xD;
inline constexpr Shown player_shown{"我", 0x7};
// A place outside the view window of a dark level.
inline constexpr Shown unseen{"??", 0x8};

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
            console.write(shown.glyph);
        }
        console.write("\n");
    }
}
// The frame of a plain turn: a clear screen, the hint line, the grid with the
// player, and the default attribute.
void draw_turn(Terminal& console, std::string_view hint, Attr hint_colour, const Grid& grid,
               Looks looks, Pos player);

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

bool easy_mode();  // difficulty 1
bool hard_mode();  // difficulty 3

// One step, refused past the bounds on the coordinate it changes, off the
// grid, or into a blocking code; returns whether the player moved.
bool step(const Grid& grid, const MoveRule& rule, Pos& player, Direction direction);
// Steps for each move key that is down, in the sampling order.
void move_by_keys(Terminal& console, const Grid& grid, const MoveRule& rule, Pos& player);

// How a play ends: won, or failed with the fail text to type.
struct Outcome {
    bool won;
    std::string_view fail_text;
};
inline constexpr Outcome level_won{true, {}};
constexpr Outcome failed(std::string_view fail_text) {
    return {false, fail_text};
}

// How a level's intro story hands over to the game.
enum class IntroPrompt {
    after_text,        // the story's closing blank makes the empty line
    after_empty_line,  // a line break of its own first
    none,              // only the wait
};
// Clears the screen, then tells the intro when the level has not been won and
// stories are on.
void intro_story(Terminal& console, int level, std::string_view story, IntroPrompt prompt);

// A story inside a turn, with the prompt to go on and its wait.
void story_screen(Terminal& console, std::string_view text);

// An ending text typed on a clear screen.
void ending_text(Terminal& console, std::string_view text);
// A fail: the text, an empty line, the level's closing prompt and a wait.
void fail_ending(Terminal& console, std::string_view text, std::string_view closing);
// A line of its own after an empty one (the closing prompts).
void closing_line(Terminal& console, std::string_view text);

// What the first win of a chapter-1 level pays, 10 coins unless it says more.
constexpr FirstWin chapter1_win(int level, int coins = 10) {
    return {1, level, coins};
}

// The dark levels and those with monsters: a view window around the player,
// a monster that chases two cells a turn, the energy gun that hits it from up
// to two cells, and places far off the grid.

// The player, or "??" for a place outside the view window; none for a place
// the player can see, which the level then shows as it likes.
std::optional<Shown> darkness(Pos player, std::int64_t radius, Pos at);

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

// An intro story that hands over with a prompt of its own, after an empty line.
void intro_with_prompt(Terminal& console, int level, std::string_view story,
                       std::string_view prompt);

}  // namespace kf
