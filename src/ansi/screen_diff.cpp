#include "ansi/screen_diff.h"

#include <algorithm>

#include "ansi/sequences.h"

namespace kf::ansi {
namespace {

// Cells that look alike between two changed ones are written again when
// that is shorter than a cursor move over them.
constexpr std::size_t most_kept_between = 3;

constexpr std::string_view erase_line = "\x1b[K";
constexpr std::string_view erase_below = "\x1b[J";

// Writes cells and moves the cursor, keeping track of where it stands and of
// the colour in force, so that neither is sent twice.
class Writer {
  public:
    Writer(const ScreenModel& shown, const std::vector<std::string>& colours)
        : colours_(colours),
          row_(shown.cursor_row()),
          column_(shown.cursor_column()),
          attribute_(shown.attribute()) {}

    void move_to(int row, int column) {
        if (row == row_ && column == column_) return;
        if (row == row_ && column == 0) {
            out_ += '\r';
        } else if (row == row_ && column > column_ && column_ >= 0) {
            const int by = column - column_;
            out_ += by == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(by) + "C";
        } else if (column == 0) {
            out_ += "\x1b[" + std::to_string(row + 1) + "H";
        } else {
            out_ += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
        }
        row_ = row;
        column_ = column;
    }

    void colour(std::uint8_t attribute) {
        if (attribute == attribute_) return;
        const std::string& sequence = colours_[attribute];
        out_ += sequence.empty() ? "\x1b[0m" : sequence;
        attribute_ = attribute;
    }

    // A blank is written in whatever colour is in force: it shows none.
    void put(const Cell& cell) {
        if (cell.columns == 0) return;
        if (!cell.blank()) colour(cell.attribute);
        out_.append(cell.text());
        column_ += cell.columns;
    }

    void raw(std::string_view bytes) { out_.append(bytes); }
    // After text of uncertain width the cursor's column is unknown.
    void lose_column() { column_ = -1; }

    std::string take() { return std::move(out_); }

  private:
    const std::vector<std::string>& colours_;
    std::string out_;
    int row_;
    int column_;
    std::uint8_t attribute_;
};

const Cell blank_cell{};

const Cell& cell_at(const Row& row, std::size_t column) {
    return column < row.cells.size() ? row.cells[column] : blank_cell;
}

bool rows_look_alike(const Row& a, const Row& b) {
    const std::size_t used = a.used();
    if (used != b.used()) return false;
    for (std::size_t column = 0; column < used; ++column) {
        if (!a.cells[column].looks_like(b.cells[column])) return false;
    }
    return true;
}

// A row with characters of uncertain width is written whole: where its
// cells stand is for the terminal to say. The old row is erased before, not
// behind: a row that reaches the last column leaves the cursor waiting there
// to wrap, and an erase then would take the last character with it.
void write_whole_row(Writer& writer, const Row& before, const Row& after, int row) {
    if (rows_look_alike(before, after)) return;
    writer.move_to(row, 0);
    writer.raw(erase_line);
    for (std::size_t column = 0; column < after.used(); ++column) writer.put(after.cells[column]);
    writer.lose_column();
}

// The stretches of a row to write again: cells that differ, joined across
// short runs of cells that do not, and widened so that no wide character,
// old or new, is cut in half.
std::vector<std::pair<std::size_t, std::size_t>> changed_stretches(const Row& before,
                                                                   const Row& after) {
    const std::size_t width = std::max(before.cells.size(), after.cells.size());
    const auto differs = [&](std::size_t column) {
        return !cell_at(before, column).looks_like(cell_at(after, column));
    };
    const auto right_half = [&](std::size_t column) {
        return cell_at(before, column).columns == 0 || cell_at(after, column).columns == 0;
    };
    std::vector<std::pair<std::size_t, std::size_t>> stretches;
    for (std::size_t column = 0; column < width; ++column) {
        if (!differs(column)) continue;
        std::size_t first = column;
        while (first > 0 && right_half(first)) --first;
        std::size_t end = column + 1;
        for (;;) {
            while (end < width && right_half(end)) ++end;
            std::size_t next = end;
            while (next < width && next - end <= most_kept_between && !differs(next)) ++next;
            if (next >= width || next - end > most_kept_between) break;
            end = next + 1;
        }
        if (!stretches.empty() && first <= stretches.back().second) {
            stretches.back().second = end;
        } else {
            stretches.emplace_back(first, end);
        }
        column = end - 1;
    }
    return stretches;
}

void write_changes(Writer& writer, const Row& before, const Row& after, int row) {
    const std::size_t used = after.used();
    for (const auto& [first, end] : changed_stretches(before, after)) {
        writer.move_to(row, static_cast<int>(first));
        for (std::size_t column = first; column < std::min(end, used); ++column) {
            writer.put(after.cells[column]);
        }
        // Nothing but blanks after the stretch: erase the old cells instead.
        if (end > used) {
            if (first < used) writer.move_to(row, static_cast<int>(used));
            writer.raw(erase_line);
            return;
        }
    }
}

// The first row from which the new screen is blank to the bottom.
std::size_t blank_from(const ScreenModel& screen) {
    std::size_t end = screen.rows().size();
    while (end > 0 && screen.rows()[end - 1].used() == 0) --end;
    return end;
}

}  // namespace

std::string difference(const ScreenModel& shown, const ScreenModel& next,
                       const std::vector<std::string>& colours) {
    Writer writer(shown, colours);
    const bool hide = shown.cursor_visible();
    if (hide) writer.raw(cursor_sequence(false));  // the cursor does not run across the screen
    const std::size_t blank_tail = blank_from(next);
    for (std::size_t index = 0; index < blank_tail; ++index) {
        const Row& before = shown.row(index);
        const Row& after = next.row(index);
        const int row = static_cast<int>(index);
        if (before.uncertain > 0 || after.uncertain > 0) {
            write_whole_row(writer, before, after, row);
        } else {
            write_changes(writer, before, after, row);
        }
    }
    if (blank_from(shown) > blank_tail) {
        writer.move_to(static_cast<int>(blank_tail), 0);
        writer.raw(erase_below);
    }
    writer.move_to(next.cursor_row(), next.cursor_column());
    writer.colour(next.attribute());
    if (next.cursor_visible()) writer.raw(cursor_sequence(true));
    return writer.take();
}

}  // namespace kf::ansi
