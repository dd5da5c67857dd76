#include "chapter1/turn_loop.h"

#include <algorithm>
#include <string>

#include "console/ops.h"
#include "shell/savecode.h"
#include "shell/state.h"

namespace kf {
namespace {

constexpr int reward_coins = 10;

const Look& look_of(Looks looks, int code) {
    const auto found = std::find_if(looks.begin(), looks.end(),
                                    [code](const Look& look) { return look.code == code; });
    // A code the level has no look for is drawn as an empty cell.
    return found == looks.end() ? empty_look : *found;
}

bool within(int value, int first, int last) {
    return value >= first && value <= last;
}

}  // namespace

Bounds inner_bounds(const Grid& grid) {
    return {1, grid.rows() - 2, 1, grid.columns() - 2};
}

bool held(char letter) {
    return active_terminal().key_down(vk::letter(letter));
}

bool easy_mode() {
    return c[1] == 1;
}
bool hard_mode() {
    return c[1] == 3;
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
    const int code = grid.at(target);
    if (code == Grid::outside) return false;
    if (std::find(rule.blocking.begin(), rule.blocking.end(), code) != rule.blocking.end()) {
        return false;
    }
    player = target;
    return true;
}

void move_by_keys(const Grid& grid, const MoveRule& rule, Pos& player) {
    for (const Direction& direction : move_keys) {
        if (held(direction.key)) step(grid, rule, player, direction);
    }
}

void draw_grid(Terminal& console, const Grid& grid, Looks looks, Pos player) {
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            if (Pos{row, column} == player) {
                colorclear(console);
                console.write("我");
                continue;
            }
            const Look& look = look_of(looks, grid.at({row, column}));
            if (look.attribute) console.set_attribute(*look.attribute);
            console.write(look.glyph);
        }
        console.write("\n");
    }
}

void show_turn(Terminal& console, std::string_view hint, Attr hint_colour, const Grid& grid,
               Looks looks, Pos player) {
    cls();
    put(console, hint_colour, hint);
    console.write("\n\n");
    draw_grid(console, grid, looks, player);
    colorclear(console);
    pause();
}

void intro_story(Terminal& console, int level, std::string_view story, IntroPrompt prompt) {
    cls();
    if (cs[1] != level - 1 || c[2] != 0) return;
    print(std::string(story), console);
    if (prompt == IntroPrompt::after_empty_line) console.write("\n");
    if (prompt != IntroPrompt::none) console.write("按任意键继续游戏\n");
    pause();
}

void story_screen(Terminal& console, std::string_view text) {
    cls();
    print(std::string(text), console);
    console.write("\n按任意键继续游戏\n");
    pause();
}

void ending_text(Terminal& console, std::string_view text) {
    cls();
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
    pause();
}

bool first_win_reward(Terminal& console, int level) {
    if (cs[1] != level - 1) return false;
    cs[1] = level;
    get_coin(console, reward_coins);
    save_or_warn(out(coin, level, 0, ac, shop), console);
    return true;
}

}  // namespace kf
