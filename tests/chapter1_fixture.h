// What the chapter-1 tests share: a fresh game state in a fresh working
// directory, routes spelled as strings, and reading the grid off the screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "chapter1/grid.h"
#include "support/scripted_terminal.h"

namespace kf::test {

// Each character is one press: a letter or digit holds that key, "." holds no
// key (the wait after a story), "[DA]" holds the keys inside together, and
// "^" inside brackets is Ctrl ("[^Z]").
void press_route(ScriptedTerminal& term, std::string_view route);

// A play of chapter-1 screens: mixed into each test fixture, so that every
// test, and every row of a table of cases, starts from the globals' start
// values in an empty working directory of its own.
class Playground {
  public:
    Playground();
    ~Playground();
    Playground(const Playground&) = delete;
    Playground& operator=(const Playground&) = delete;

    // Plays a screen by the route; false when the route ran out while the
    // screen still waited for a key.
    bool play(void (*screen)(Terminal&), std::string_view route);
    // What the save file holds, if it exists.
    std::optional<std::string> saved() const;
    // Whether a story was typed whole, its blanks as line breaks.
    bool typed(std::string_view story) const;
    // The grid as the last frame shows it.
    std::optional<Pos> player() const;
    Cell cell(Pos place) const;

  private:
    int grid_top() const;

    std::filesystem::path previous_directory_;
    std::filesystem::path directory_;

  public:
    ScriptedTerminal term;
};

}  // namespace kf::test
