#include "backends/win32/cell_layout.h"

#include <algorithm>

#include "text/text.h"

namespace kf {
namespace {

constexpr char32_t replacement = 0xFFFD;

// A character a console cell can hold: printable, and one UTF-16 unit.
bool fits_a_cell(char32_t code, std::size_t length) {
    if (code < 0x20 || code == 0x7F) return false;
    if (length == 1) return code < 0x80;  // a stray byte is no character
    return code >= 0xA0 && code < 0x10000 && (code < 0xD800 || code >= 0xE000);
}

}  // namespace

void CellLayout::clear(Attr blank) {
    rows_.clear();
    blank_ = blank;
    cursor_row_ = 0;
    cursor_column_ = 0;
}

void CellLayout::move_to(int row, int column) {
    cursor_row_ = std::clamp(row, 0, most_rows);
    cursor_column_ = std::clamp(column, 0, most_columns);
}

void CellLayout::text(std::string_view utf8, Attr attribute) {
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = text::char_length(utf8, at);
        char32_t code = text::decode(utf8, at);
        at += length;
        if (code == '\n') {
            move_to(cursor_row_ + 1, 0);
            continue;
        }
        if (code == '\r') {
            cursor_column_ = 0;
            continue;
        }
        if (!fits_a_cell(code, length)) code = replacement;
        const int columns = code < 0x80 ? 1 : std::clamp(width_(code), 1, 2);
        put(code, columns, attribute);
        // A glyph two columns wide that the console draws in one cell is
        // followed by a blank cell, so that what follows it in the row, and
        // every row below, stays where the frame has it.
        if (columns == 1 && text::is_wide(code)) put(U' ', 1, attribute);
    }
}

LaidCell& CellLayout::cell(int row, int column) {
    if (rows_.size() <= static_cast<std::size_t>(row)) rows_.resize(row + 1);
    std::vector<LaidCell>& cells = rows_[static_cast<std::size_t>(row)];
    if (cells.size() <= static_cast<std::size_t>(column)) {
        cells.resize(column + 1, blank());
    }
    return cells[static_cast<std::size_t>(column)];
}

void CellLayout::put(char32_t code, int columns, Attr attribute) {
    if (cursor_row_ >= most_rows || cursor_column_ + columns > most_columns) {
        cursor_column_ = most_columns;  // needs more than any window
        return;
    }
    using Half = LaidCell::Half;
    // Half of a wide character written over leaves no half of it behind.
    for (int column = cursor_column_; column < cursor_column_ + columns; ++column) {
        LaidCell& under = cell(cursor_row_, column);
        if (under.half == Half::trail && column > 0) cell(cursor_row_, column - 1) = blank();
        if (under.half == Half::lead) cell(cursor_row_, column + 1) = blank();
    }
    cell(cursor_row_, cursor_column_) = {code, attribute, columns == 2 ? Half::lead : Half::whole};
    if (columns == 2) cell(cursor_row_, cursor_column_ + 1) = {code, attribute, Half::trail};
    cursor_column_ += columns;
}

LaidCell CellLayout::at(int row, int column) const {
    if (row >= 0 && static_cast<std::size_t>(row) < rows_.size()) {
        const std::vector<LaidCell>& cells = rows_[static_cast<std::size_t>(row)];
        if (column >= 0 && static_cast<std::size_t>(column) < cells.size()) {
            return cells[static_cast<std::size_t>(column)];
        }
    }
    return blank();
}

WindowSize CellLayout::needs() const {
    int columns = cursor_column_ + 1;
    for (const std::vector<LaidCell>& cells : rows_) {
        columns = std::max(columns, static_cast<int>(cells.size()));
    }
    return {columns, std::max(static_cast<int>(rows_.size()), cursor_row_ + 1)};
}

}  // namespace kf
