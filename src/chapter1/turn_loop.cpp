/*
 * Supplies the shared mechanics of a turn: drawing cells, moving the player, telling stories and
 * endings, chasing and shooting. The caller owns the grid and the positions and passes them in;
 * nothing is kept here between calls, though the globals c and cs are read for settings and
 * progress. Drawing runs from draw_turn through plain_view to look_of, and movement from
 * move_by_keys to step, which changes the player's place only after its tests pass.
 */
#include "chapter1/turn_loop.h"

#include <algorithm>
#include <string>

#include "shell/state.h"

namespace kf {
namespace {

bool within(int value, int first, int last) {
    return value >= first && value <= last;
}

// The distance of two coordinates, without overflow for any ints.
std::int64_t distance(int from, int to) {
    // Widened before the subtraction: from -1 to 2147483647 is 2147483648, one more than a 32-bit
    // int holds.
    const std::int64_t difference = static_cast<std::int64_t>(to) - from;
    return difference < 0 ? -difference : difference;
}

// A level's intro is told before its first win, with stories on.
bool tells_intro(int level) {
    // The progress must be exactly one level behind: level 3 tells its intro only while cs[1] is
    // 2, so a replay after the win skips it.
    return cs[1] == level - 1 && c[2] == 0;
}

}  // namespace

Shown look_of(Looks looks, int code) {
    const auto found = std::find_if(looks.begin(), looks.end(),
                                    [code](const Look& look) { return look.code == code; });
    const Look& look = found == looks.end() ? empty_look : *found;
    return {look.glyph, look.attribute};
}

Shown plain_view(const Grid& grid, Looks looks, Pos player, Pos at) {
    if (at == player) return player_shown;
    // A place off the grid has no code and is drawn as an empty cell.
    return look_of(looks, grid.at(at).value_or(cell::empty));
}

bool in_view(Pos player, std::int64_t radius, Pos at) {
    return distance(player.row, at.row) <= radius && distance(player.column, at.column) <= radius;
}

void draw_hint(Terminal& console, std::string_view hint, Attr attribute) {
    put(console, attribute, hint);
    console.write("\n\n");
}

void draw_turn(Terminal& console, std::string_view hint, Attr hint_colour, const Grid& grid,
               Looks looks, Pos player) {
    cls(console);
    draw_hint(console, hint, hint_colour);
    draw_places(console, grid.rows(), grid.columns(),
                [&](Pos at) { return plain_view(grid, looks, player, at); });
    // Needed because the last glyph's attribute would otherwise colour whatever is written next.
    colorclear(console);
}

Bounds inner_bounds(const Grid& grid) {
    return {1, grid.rows() - 2, 1, grid.columns() - 2};
}

bool easy_mode() {
    return c[1] == 1;
}
bool hard_mode() {
    return c[1] == 3;
}

bool step(const Grid& grid, const MoveRule& rule, Pos& player, Direction direction) {
    const Pos target{player.row + direction.rows, player.column + direction.columns};
    // Only the coordinate that changes is tested, so a player already outside the column bounds
    // can still step up or down.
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
    // Two keys give a diagonal in one turn, but as two checked steps: D and S go right, then down
    // from there. A refused step does not stop the later ones, so with S and W down and a wall
    // below, the player still goes up.
    for (const Direction& direction : move_keys) {
        if (held(console, direction.key)) step(grid, rule, player, direction);
    }
}

void intro_story(Terminal& console, int level, std::string_view story, IntroPrompt prompt) {
    // Cleared before the test, so the old screen goes even when no story is told.
    cls(console);
    if (!tells_intro(level)) return;
    print(std::string(story), console);
    if (prompt == IntroPrompt::after_empty_line) console.write("\n");
    if (prompt != IntroPrompt::none) console.write("按任意键继续游戏\n");
    pause(console);
}

void story_screen(Terminal& console, std::string_view text) {
    cls(console);
    print(std::string(text), console);
    console.write("\n按任意键继续游戏\n");
    pause(console);
}

void ending_text(Terminal& console, std::string_view text) {
    cls(console);
    print(std::string(text), console);
}

void closing_line(Terminal& console, std::string_view text) {
    console.write("\n");
    console.write(text);
    console.write("\n");
}

void fail_ending(Terminal& console, std::string_view text, std::string_view closing) {
    ending_text(console, text);
    closing_line(console, closing);
    pause(console);
}

std::optional<Shown> darkness(Pos player, std::int64_t radius, Pos at) {
    if (at == player) return player_shown;
    if (!in_view(player, radius, at)) return unseen;
    return std::nullopt;
}

// Columns wait until the rows are equal. From row 5 with the player on row 4 the chaser goes to
// row 3, and next turn back to row 5 if the player stays.
FarPos chase_step(FarPos chaser, Pos player) {
    const FarPos target = far_of(player);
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
    // Zero is not near, so a target on the player's own place is never hit. With the player at
    // column 5 and the target at column 7 of the same row, right is 2 and only the D chord hits.
    const auto near = [](std::int64_t cells) { return cells == 1 || cells == 2; };
    if (down == 0 && near(right) && GUN_D(console)) return true;
    if (down == 0 && near(-right) && GUN_A(console)) return true;
    if (right == 0 && near(down) && GUN_S(console)) return true;
    return right == 0 && near(-down) && GUN_W(console);
}

void intro_with_prompt(Terminal& console, int level, std::string_view story,
                       std::string_view prompt) {
    cls(console);
    if (!tells_intro(level)) return;
    print(std::string(story), console);
    closing_line(console, prompt);
    pause(console);
}

}  // namespace kf
