// What a stretch of output leaves on the screen, laid out as the terminal
// lays it out: rows of cells with their character and attribute, a wide
// character as a cell plus a placeholder, and the cursor. The rows are not
// cut to a window: whether the output fits one is asked afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ansi/notice_box.h"

namespace kf::ansi {

// One cell: the bytes of its character as the terminal gets them. The cell
// under the right half of a wide character holds no bytes and no columns.
struct Cell {
    std::array<char, 4> bytes{' ', 0, 0, 0};
    std::uint8_t length = 1;
    std::uint8_t columns = 1;
    std::uint8_t attribute = 0;  // an index into the frame's table of colours
    bool uncertain = false;      // terminals disagree about its width

    bool blank() const { return length == 1 && bytes[0] == ' '; }
    std::string_view text() const { return {bytes.data(), length}; }
    // A blank shows no colour, so blanks look alike whatever their attribute.
    bool looks_like(const Cell& other) const;
};

struct Row {
    std::vector<Cell> cells;
    int uncertain = 0;  // characters in it whose width terminals disagree on

    // Columns up to the last character that is not blank.
    std::size_t used() const;
};

class ScreenModel {
  public:
    // `double_byte`: the terminal takes a double-byte code page, else UTF-8.
    explicit ScreenModel(bool double_byte) : double_byte_(double_byte) {}

    void clear();  // blank screen, cursor home; colour and cursor kept
    void text(std::string_view device_bytes);
    void attribute(std::uint8_t id) { attribute_ = id; }
    void cursor_visible(bool visible) { cursor_visible_ = visible; }
    // The output holds something this model does not follow.
    void give_up() { exact_ = false; }

    // False once the output held something this model cannot place for
    // certain (control bytes, broken characters, far too much text).
    bool exact() const { return exact_; }
    // The columns and rows the output needs to be shown without wrapping
    // or scrolling; a character of uncertain width counts two columns.
    WindowSize needs() const;
    // Whether the output stands on a window of this size exactly as laid
    // out here, the cursor included.
    bool lays_out_in(const WindowSize& window) const;

    const std::vector<Row>& rows() const { return rows_; }
    // A row past the last one written is blank.
    const Row& row(std::size_t index) const;
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }
    std::uint8_t attribute() const { return attribute_; }
    bool cursor_visible() const { return cursor_visible_; }

  private:
    void put(std::string_view character, int columns, bool uncertain);
    // Length and columns of the character at text[at]; 0 columns when the
    // model cannot tell.
    std::size_t next_character(std::string_view text, std::size_t at, int& columns,
                               bool& uncertain) const;

    // Output past these is not laid out (a game that never clears).
    static constexpr int most_rows = 1000;
    static constexpr int most_columns = 1000;

    bool double_byte_;
    std::vector<Row> rows_;
    int cursor_row_ = 0;
    int cursor_column_ = 0;
    std::uint8_t attribute_ = 0;
    bool cursor_visible_ = true;
    bool exact_ = true;
};

}  // namespace kf::ansi
