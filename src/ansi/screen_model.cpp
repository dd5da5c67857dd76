#include "ansi/screen_model.h"

#include <algorithm>

#include "text/text.h"

namespace kf::ansi {
namespace {

bool is_gbk_lead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

bool is_gbk_trail(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

const Row blank_row{};

}  // namespace

bool Cell::looks_like(const Cell& other) const {
    if (text() != other.text() || columns != other.columns) return false;
    return blank() || attribute == other.attribute;
}

std::size_t Row::used() const {
    std::size_t end = cells.size();
    while (end > 0 && cells[end - 1].blank()) --end;
    return end;
}

void ScreenModel::clear() {
    rows_.clear();
    cursor_row_ = 0;
    cursor_column_ = 0;
    exact_ = true;
}

std::size_t ScreenModel::next_character(std::string_view text, std::size_t at, int& columns,
                                        bool& uncertain) const {
    const auto lead = static_cast<unsigned char>(text[at]);
    uncertain = false;
    columns = lead >= 0x20 && lead < 0x7F ? 1 : 0;
    if (lead < 0x80) return 1;
    if (double_byte_) {
        // Two bytes, two columns; the four-byte sequences of GB18030 and
        // broken pairs are left to the terminal.
        const bool pair = at + 1 < text.size() && is_gbk_lead(lead) &&
                          is_gbk_trail(static_cast<unsigned char>(text[at + 1]));
        columns = pair ? 2 : 0;
        return pair ? 2 : 1;
    }
    const std::size_t length = text::char_length(text, at);
    const char32_t code = text::decode(text, at);
    if (length == 1 || code < 0xA0) return length;  // broken, or a control of its own
    if (text::is_wide(code)) {
        columns = 2;
    } else {
        // Latin, Greek, signs such as "·": one column on most terminals, two
        // on some set up for East Asian text.
        columns = 1;
        uncertain = true;
    }
    return length;
}

void ScreenModel::text(std::string_view device_bytes) {
    for (std::size_t at = 0; at < device_bytes.size() && exact_;) {
        if (device_bytes[at] == '\n') {  // the terminal's output processing adds the return
            ++cursor_row_;
            cursor_column_ = 0;
            exact_ = cursor_row_ < most_rows;
            ++at;
            continue;
        }
        int columns = 0;
        bool uncertain = false;
        const std::size_t length = next_character(device_bytes, at, columns, uncertain);
        if (columns == 0) {
            exact_ = false;
            break;
        }
        put(device_bytes.substr(at, length), columns, uncertain);
        at += length;
    }
}

void ScreenModel::put(std::string_view character, int columns, bool uncertain) {
    if (cursor_column_ + columns > most_columns) {
        exact_ = false;
        return;
    }
    if (rows_.size() <= static_cast<std::size_t>(cursor_row_)) rows_.resize(cursor_row_ + 1);
    Row& row = rows_[static_cast<std::size_t>(cursor_row_)];
    // Text only ever follows text on a row: the cursor stands at its end.
    Cell cell;
    std::copy(character.begin(), character.end(), cell.bytes.begin());
    cell.length = static_cast<std::uint8_t>(character.size());
    cell.columns = static_cast<std::uint8_t>(columns);
    cell.attribute = attribute_;
    cell.uncertain = uncertain;
    row.cells.push_back(cell);
    if (columns == 2) {
        Cell right;
        right.length = 0;
        right.columns = 0;
        right.attribute = attribute_;
        row.cells.push_back(right);
    }
    if (uncertain) ++row.uncertain;
    cursor_column_ += columns;
}

const Row& ScreenModel::row(std::size_t index) const {
    return index < rows_.size() ? rows_[index] : blank_row;
}

WindowSize ScreenModel::needs() const {
    int columns = cursor_column_;
    for (const Row& row : rows_) {
        columns = std::max(columns, static_cast<int>(row.cells.size()) + row.uncertain);
    }
    return {columns, std::max(static_cast<int>(rows_.size()), cursor_row_ + 1)};
}

bool ScreenModel::lays_out_in(const WindowSize& window) const {
    const WindowSize needed = needs();
    if (!exact_ || needed.columns > window.columns || needed.rows > window.rows) return false;
    // A cursor past the last column waits to wrap, which no move can copy;
    // one after a character of uncertain width stands where the terminal says.
    return cursor_column_ < window.columns &&
           row(static_cast<std::size_t>(cursor_row_)).uncertain == 0;
}

}  // namespace kf::ansi
