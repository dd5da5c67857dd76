// The pieces every grid level of chapter 1 is built from: how cells look,
// how the player moves, one turn's frame, story screens and the endings.
// Each level runs its own loop of turns from these, with its triggers in the
// order the level needs.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "chapter1/grid.h"
#include "console/ops.h"
#include "console/terminal.h"

namespace kf {

// Cell codes that mean the same in levels 1 to 4.
namespace cell {
constexpr int empty = 0;
constexpr int wall = 1;
constexpr int door = 2;
}  // namespace cell

// How a cell code is drawn: its two-column glyph and the attribute set before
// it; no attribute means the glyph is written in whatever attribute is set.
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

// Whether a letter key is down at this moment.
bool held(char letter);

bool easy_mode();  // difficulty 1
bool hard_mode();  // difficulty 3

// One step, refused past the bounds on the coordinate it changes or into a
// blocking code; returns whether the player moved.
bool step(const Grid& grid, const MoveRule& rule, Pos& player, Direction direction);
// Steps for each move key that is down, in the sampling order.
void move_by_keys(const Grid& grid, const MoveRule& rule, Pos& player);

// The screen of one turn: hint line, empty line, the grid with the player,
// then the wait for a key.
void draw_grid(Terminal& console, const Grid& grid, Looks looks, Pos player);
void show_turn(Terminal& console, std::string_view hint, Attr hint_colour, const Grid& grid,
               Looks looks, Pos player);

// How a play ends: won, or failed with the fail text to type.
struct Outcome {
    bool won;
    std::string_view fail_text;
};
inline constexpr Outcome level_won{true, {}};
constexpr Outcome failed(std::string_view fail_text) {
    return {false, fail_text};
}

// The turns of a level until it ends or is left: each turn draws its frame
// and waits for a key, applies the moves, makes the leave test (Ctrl+Z) and
// runs the triggers. Moves and triggers give the ending when the level ends
// in them; none comes back when the player leaves.
template <class Ending, class Frame, class Moves, class Triggers>
std::optional<Ending> play_turns(Frame frame, Moves moves, Triggers triggers) {
    for (;;) {
        frame();
        if (std::optional<Ending> ending = moves()) return ending;
        if (exit()) return std::nullopt;
        if (std::optional<Ending> ending = triggers()) return ending;
    }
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
// On the first win of a level: raises the chapter count, pays 10 coins and
// writes the new save code. Returns whether it paid.
bool first_win_reward(Terminal& console, int level);

}  // namespace kf
