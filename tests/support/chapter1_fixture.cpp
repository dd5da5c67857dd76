/*
 * Plays a chapter-1 screen from a route string and checks what it leaves behind. press_route
 * queues the presses on the scripted terminal before the screen runs; the expect functions then
 * compare its output, the globals coin and cs, and the save file. The player's place and the cells
 * are read off the terminal's screen, relative to the grid's top row.
 */
#include "support/chapter1_fixture.h"

#include <vector>

#include "shell/state.h"

namespace kf::test {
namespace {

constexpr int screen_rows_searched = 40;
constexpr std::string_view reward_line = "恭喜获得:[金币]x";

}  // namespace

void PrintTo(const Way& way, std::ostream* os) {
    *os << way.name;
}

void press_route(ScriptedTerminal& term, std::string_view route) {
    for (std::size_t at = 0; at < route.size(); ++at) {
        if (route[at] == '.') {
            term.press("");
        } else if (route[at] == '[') {
            // Every "[" in a route needs its "]". For "[DA]S" close is 3, the keys are "DA", and
            // the loop goes on at S.
            const std::size_t close = route.find(']', at);
            term.press(route.substr(at + 1, close - at - 1));
            at = close;
        } else {
            term.press(route.substr(at, 1));
        }
    }
}

bool Playground::play(void (*screen)(Terminal&), std::string_view route) {
    press_route(term, route);
    try {
        // The screen runs until it returns or asks for a press the route no longer has, which
        // throws ScriptExhausted.
        screen(term);
    } catch (const ScriptExhausted&) {
        return false;
    }
    return true;
}

bool Playground::typed(std::string_view story) const {
    std::string shown(story);
    for (char& ch : shown) {
        if (ch == ' ') ch = '\n';
    }
    return term.output().find(shown) != std::string::npos;
}

void Playground::expect_paid(int coins, int passed, std::optional<std::string_view> code,
                             int reward) const {
    EXPECT_EQ(term.attribute_of(std::string(reward_line) + std::to_string(reward)), 0x6);
    EXPECT_EQ(coin, coins);
    EXPECT_EQ(cs[1], passed);
    EXPECT_EQ(saved(), code);
}

void Playground::expect_way_end(const Way& way, int level, std::string_view fail_closing,
                                std::string_view code, int reward) const {
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_TRUE(typed(way.ending));
    if (way.won) {
        // A win of level 3 with a reward of 10 expects 10 * 2 + 10 = 30 coins and level count 3; a
        // fail expects 20 and 2.
        expect_paid(10 * (level - 1) + reward, level, code, reward);
    } else {
        EXPECT_TRUE(term.shows(fail_closing));
        expect_unpaid(10 * (level - 1), level - 1);
    }
}

void Playground::expect_unpaid(int coins, int passed) const {
    EXPECT_FALSE(term.shows(reward_line));
    EXPECT_EQ(coin, coins);
    EXPECT_EQ(cs[1], passed);
    EXPECT_EQ(saved(), std::nullopt);
}

int Playground::grid_top() const {
    if (grid_top_) return *grid_top_;
    const std::vector<std::string> rows = term.lines();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].empty()) return static_cast<int>(row) + 1;
    }
    // No empty row, so no grid; player() then returns nothing.
    return -1;
}

std::optional<Pos> Playground::player() const {
    const int top = grid_top();
    if (top < 0) return std::nullopt;
    for (int row = top; row < screen_rows_searched; ++row) {
        // A grid cell is two screen columns wide, so a glyph at screen column 6 is in grid column
        // 3.
        for (int column = 0; column < ScriptedTerminal::width; column += 2) {
            if (term.cell_at(row, column).glyph == "我") return Pos{row - top, column / 2};
        }
    }
    return std::nullopt;
}

Cell Playground::cell(Pos place) const {
    return term.cell_at(grid_top() + place.row, place.column * 2);
}

}  // namespace kf::test
