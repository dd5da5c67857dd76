/*
 * Turns a byte stream into a grid of cells, as a terminal would. feed sorts the bytes into escape
 * sequences, control characters and UTF-8 characters and passes them to csi, control and print;
 * unfinished input stays in sequence_ and character_, so the stream may be cut anywhere between
 * calls. These share one cursor, one colour and a pending wrap. A wide glyph takes two cells, the
 * right one holding an empty glyph, and print goes through erase so that such pairs are not left
 * half overwritten. looks_like, line and dump only read the grid.
 */
#include "support/vt_screen.h"

#include <algorithm>
#include <cstdlib>

namespace kf::test {
namespace {

// East Asian wide and full-width characters take two columns.
bool is_wide(char32_t code) {
    return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
           (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
           (code >= 0xFFE0 && code <= 0xFFE6) || code >= 0x20000;
}

// The lead byte alone gives the length: 0xE6 & 0xF0 is 0xE0, so 3. Whatever fits no shorter
// pattern counts as 4.
std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    return 4;
}

// The lead byte is masked to its payload and each further byte adds six bits: for "·", C2 B7, 0xC2
// & 0x1F is 2, and 2 << 6 | 0x37 is 0xB7. The size indexes the mask table, so it must be 1 to 4.
char32_t utf8_code(std::string_view character) {
    static constexpr unsigned char lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(character[0]) & lead_bits[character.size()];
    for (std::size_t at = 1; at < character.size(); ++at) {
        code = (code << 6) | (static_cast<unsigned char>(character[at]) & 0x3F);
    }
    return code;
}

// An empty field counts as 0 and the result is never empty, so csi may read values[0] unchecked:
// "" gives {0}, "1;;31" gives {1, 0, 31}.
std::vector<int> numbers(const std::string& parameters) {
    std::vector<int> values;
    std::size_t at = 0;
    while (at <= parameters.size()) {
        const std::size_t end = std::min(parameters.find(';', at), parameters.size());
        values.push_back(end > at ? std::atoi(parameters.substr(at, end - at).c_str()) : 0);
        at = end + 1;
    }
    return values;
}

}  // namespace

VtScreen::VtScreen(int columns, int rows, Widths widths)
    : columns_(columns), rows_(rows), widths_(widths), cells_(rows, std::vector<Cell>(columns)) {}

void VtScreen::resize(int columns, int rows) {
    cells_.resize(rows, std::vector<Cell>(columns));
    for (auto& row : cells_) row.resize(columns);
    columns_ = columns;
    rows_ = rows;
    // The cursor is pulled inside the new size, since print and erase index the cells with it
    // unchecked.
    row_ = std::min(row_, rows - 1);
    column_ = std::min(column_, columns - 1);
    wrap_next_ = false;
}

void VtScreen::feed(std::string_view bytes) {
    for (char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (!sequence_.empty()) {
            sequence_ += byte;
            if (value == 0x18) {
                sequence_.clear();  // CAN ends a sequence
            } else if (sequence_.size() == 2 && byte != '[') {
                sequence_.clear();  // ESC and one character: nothing this screen shows
            } else if (sequence_.size() > 2 && value >= 0x40 && value <= 0x7E) {
                // ESC, the bracket and the final byte are cut off: ESC [ 3 1 m has size 5, so
                // substr(2, 2) gives "31". The size test above matters because the bracket, 0x5B,
                // itself lies in the range of final bytes.
                csi(byte, sequence_.substr(2, sequence_.size() - 3));
                sequence_.clear();
            }
            continue;
        }
        if (byte == '\x1b') {
            sequence_ = byte;
            // A half-read character is dropped, so its bytes cannot join the text after the
            // sequence.
            character_.clear();
        } else if (value < 0x20 || value == 0x7F) {
            control(byte);
        } else {
            character_ += byte;
            if (character_.size() < utf8_length(static_cast<unsigned char>(character_[0]))) {
                continue;
            }
            // Outside the unicode setting more than one byte makes a character wide: "·" takes one
            // column under unicode, two otherwise.
            const bool wide =
                widths_ == Widths::unicode ? is_wide(utf8_code(character_)) : character_.size() > 1;
            print(character_, wide ? 2 : 1);
            character_.clear();
        }
    }
}

void VtScreen::control(char byte) {
    if (byte == '\r') {
        column_ = 0;
        wrap_next_ = false;
    } else if (byte == '\n') {  // the line discipline sends a return with it
        column_ = 0;
        wrap_next_ = false;
        line_feed();
    } else if (byte == '\b' && column_ > 0) {
        --column_;
        wrap_next_ = false;
    }
}

// On the bottom row the cursor stays and the text moves up, losing the top row. The column is left
// to the caller.
void VtScreen::line_feed() {
    if (row_ + 1 < rows_) {
        ++row_;
        return;
    }
    cells_.erase(cells_.begin());
    cells_.emplace_back(columns_);
}

void VtScreen::csi(char final, const std::string& parameters) {
    const bool private_mode = !parameters.empty() && parameters[0] == '?';
    // The question mark must go first: atoi would read "?25" as 0.
    const std::vector<int> values = numbers(private_mode ? parameters.substr(1) : parameters);
    const int first = values[0];
    switch (final) {
        case 'H':
            // Positions count from 1 and 0 means 1: "3;5" leads to row_ 2 and column_ 4.
            row_ = std::clamp((first ? first : 1) - 1, 0, rows_ - 1);
            column_ =
                std::clamp((values.size() > 1 && values[1] ? values[1] : 1) - 1, 0, columns_ - 1);
            wrap_next_ = false;
            break;
        case 'C':
            column_ = std::min(column_ + (first ? first : 1), columns_ - 1);
            wrap_next_ = false;
            break;
        case 'J':
            if (first == 2) {
                for (int row = 0; row < rows_; ++row) erase(row, 0, columns_);
            } else if (first == 0) {
                erase(row_, column_, columns_);
                for (int row = row_ + 1; row < rows_; ++row) erase(row, 0, columns_);
            }
            break;
        case 'K':
            if (first == 0) erase(row_, column_, columns_);
            break;
        case 'm':
            // Values apply in order, so "0;31" resets to 39 and then ends at 31; values not tested
            // here leave the colour alone.
            for (int value : values) {
                if (value == 0 || value == 39) colour_ = 39;
                if ((value >= 30 && value <= 37) || (value >= 90 && value <= 97)) colour_ = value;
            }
            break;
        case 'h':
        case 'l':
            if (private_mode && first == 25) cursor_visible_ = final == 'h';
            break;
        default:
            break;
    }
}

// Cells from `from` up to `to` become blank; a wide character cut by either
// end loses its other half too, as it does on a terminal.
void VtScreen::erase(int row, int from, int to) {
    std::vector<Cell>& cells = cells_[row];
    // With a wide glyph in columns 2 and 3, erasing from 3 also blanks 2, and erasing up to 3 also
    // blanks 3. The first test must come before the loop, which overwrites the empty glyph it
    // looks for.
    if (from > 0 && cells[from].glyph.empty()) cells[from - 1] = Cell{" ", colour_};
    if (to < columns_ && cells[to].glyph.empty()) cells[to] = Cell{" ", colour_};
    for (int column = from; column < to; ++column) cells[column] = Cell{" ", colour_};
}

void VtScreen::print(std::string_view character, int width) {
    if (width > columns_) return;  // a wide character on a one-column window is not shown
    // A wide glyph is not split at the margin: with 10 columns and column_ 9, 9 + 2 > 10 moves it
    // whole to the next line.
    if (wrap_next_ || column_ + width > columns_) {
        column_ = 0;
        wrap_next_ = false;
        line_feed();
    }
    erase(row_, column_, column_ + width);
    cells_[row_][column_] = Cell{std::string(character), colour_};
    if (width == 2) cells_[row_][column_ + 1] = Cell{"", colour_};
    column_ += width;
    if (column_ >= columns_) {
        // The wrap waits for the next character, so filling the bottom row exactly does not scroll
        // yet.
        column_ = columns_ - 1;
        wrap_next_ = true;
    }
}

bool VtScreen::looks_like(const VtScreen& other) const {
    if (columns_ != other.columns_ || rows_ != other.rows_ || row_ != other.row_ ||
        column_ != other.column_ || wrap_next_ != other.wrap_next_ || colour_ != other.colour_ ||
        cursor_visible_ != other.cursor_visible_) {
        return false;
    }
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const Cell& mine = cells_[row][column];
            const Cell& theirs = other.cells_[row][column];
            if (mine.glyph != theirs.glyph) return false;
            if (mine.glyph != " " && mine.colour != theirs.colour) return false;
        }
    }
    return true;
}

std::string VtScreen::line(int row) const {
    std::string text;
    for (const Cell& cell : cells_[row]) text += cell.glyph;
    // On a blank row npos + 1 wraps to 0, which gives an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string VtScreen::dump() const {
    std::string out = "cursor " + std::to_string(row_) + "," + std::to_string(column_) +
                      (wrap_next_ ? " wrapping" : "") + (cursor_visible_ ? " shown" : " hidden") +
                      " colour " + std::to_string(colour_) + "\n";
    for (int row = 0; row < rows_; ++row) {
        std::string colours;
        for (const Cell& cell : cells_[row]) {
            if (cell.glyph.empty()) continue;
            // One letter for each glyph, not for each column: 31 % 26 is 5, so 'f', and the
            // default 39 gives 'n'.
            colours += cell.glyph == " " ? ' ' : static_cast<char>('a' + cell.colour % 26);
        }
        out +=
            "|" + line(row) + "|  " + colours.substr(0, colours.find_last_not_of(' ') + 1) + "\n";
    }
    return out;
}

}  // namespace kf::test
