// What the chapter-1 tests share: a fresh game state in a fresh working
// directory, routes spelled as strings, and reading the grid off the screen.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "level/grid.h"
#include "support/fresh_game.h"

namespace kf::test {

// Each character is one press: a letter or digit holds that key, "." holds no
// key (the wait after a story), "[DA]" holds the keys inside together, and
// "^" inside brackets is Ctrl ("[^Z]").
void press_route(ScriptedTerminal& term, std::string_view route);

// A way through a level in one difficulty, as one row of a table of cases.
struct Way {
    const char* name;
    int difficulty;
    std::string route;  // after the intro's wait, up to the last wait
    std::string_view ending;
    bool won;
};
void PrintTo(const Way& way, std::ostream* os);

// A play of chapter-1 screens: mixed into each test fixture, so that every
// test, and every row of a table of cases, starts from the globals' start
// values in an empty working directory of its own.
class Playground : public FreshGame {
  public:
    // Plays a screen by the route; false when the route ran out while the
    // screen still waited for a key.
    bool play(void (*screen)(Terminal&), std::string_view route);
    // Whether a story was typed whole, its blanks as line breaks.
    bool typed(std::string_view story) const;
    // What a payment leaves: the reward line of its coins, the coins, the
    // level count and the save file (none when the payment writes none).
    void expect_paid(int coins, int passed, std::optional<std::string_view> code,
                     int reward = 10) const;
    // What a fail or a replay leaves: no reward line, coins and level count
    // as they were, no save file.
    void expect_unpaid(int coins, int passed) const;
    // The end of a first play of a level that started with ten coins for each
    // level passed: the way's text, then the reward and the save code of a
    // win, or the fail's closing prompt and nothing paid.
    void expect_way_end(const Way& way, int level, std::string_view fail_closing,
                        std::string_view code, int reward = 10) const;
    // The grid as the last frame shows it. It starts on the screen row after
    // the first empty one (below the hint lines), unless the level says where.
    std::optional<Pos> player() const;
    Cell cell(Pos place) const;
    void grid_starts_at(int row) { grid_top_ = row; }

  private:
    int grid_top() const;

    std::optional<int> grid_top_;
};

}  // namespace kf::test
