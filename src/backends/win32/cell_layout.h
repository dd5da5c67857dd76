// Text laid out in character cells, as a console keeps its screen: each
// cell holds one character and its attribute, and a character two columns
// wide fills two cells, its lead and its trail. How wide a character is is
// the console's own affair, so the backend that draws the cells says it; a
// glyph two columns wide that the console draws in one cell is padded with
// a blank cell, so that the rows keep their shape on any console.
// The rows are not cut to a window: whether the text fits one is asked
// afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "console/terminal.h"
#include "console/window_size.h"

namespace kf {

struct LaidCell {
    enum class Half : std::uint8_t { whole, lead, trail };
    char32_t code = U' ';
    Attr attribute = 0x7;
    Half half = Half::whole;

    bool operator==(const LaidCell&) const = default;
};

class CellLayout {
  public:
    // Columns a character other than printable ASCII takes: 1 or 2.
    using Width = std::function<int(char32_t)>;
    explicit CellLayout(Width width) : width_(std::move(width)) {}

    // Blank screen in `blank`'s colour, cursor home.
    void clear(Attr blank);
    // UTF-8 text at the cursor: a line end starts the next row; a character
    // the layout cannot show stands as U+FFFD.
    void text(std::string_view utf8, Attr attribute);
    // Later text goes here (row and column from 0).
    void move_to(int row, int column);

    // The columns and rows the text needs, the cursor's cell included.
    WindowSize needs() const;
    // The cell at a place; a place nothing was written to is blank.
    LaidCell at(int row, int column) const;
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }

  private:
    void put(char32_t code, int columns, Attr attribute);
    LaidCell& cell(int row, int column);
    LaidCell blank() const { return {U' ', blank_, LaidCell::Half::whole}; }

    // Text past these is not laid out (a game that never clears): the
    // layout then needs more than any window has.
    static constexpr int most_rows = 1000;
    static constexpr int most_columns = 1000;

    Width width_;
    std::vector<std::vector<LaidCell>> rows_;
    Attr blank_ = 0x7;
    int cursor_row_ = 0;
    int cursor_column_ = 0;
};

}  // namespace kf
