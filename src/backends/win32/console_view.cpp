/*
 * Turns the steps of one flush into console output by one of two ways. With a clear among them,
 * the output after the last clear is recorded, laid out into cells and compared with the cells
 * last shown, and the rows that differ are written as one block. Without a clear, text goes
 * through the console's own writing, which leaves the screen's contents unknown until the next
 * full draw. The record of output since the clear serves both ways, so that a redraw can rebuild
 * the frame with text added later. A size notice takes the frame's place when the window is too
 * small.
 */
#include "backends/win32/console_view.h"

#include <algorithm>

#include "os/win32/wide.h"
#include "text/notice_layout.h"
#include "text/text.h"

namespace kf::win32 {
namespace {

constexpr Attr notice_attribute = 0x7;
// The cells a frame leaves blank: grey on the console's black, whatever
// colour the game is writing in (a blank shows no colour). A console that
// draws into a terminal sends a row's tail of such blanks as an erase, not
// as spaces that would run past the terminal's edge.
constexpr Attr blank_attribute = 0x7;

bool fits(const WindowSize& needed, const WindowSize& window) {
    return needed.columns <= window.columns && needed.rows <= window.rows;
}

bool same(const COORD& a, const COORD& b) {
    return a.X == b.X && a.Y == b.Y;
}

// The cast to one UTF-16 unit loses nothing, since the layout stores only characters below
// 0x10000. Both halves of a wide character carry the same code and are told apart by the lead and
// trail flags.
CHAR_INFO console_cell(const LaidCell& cell) {
    CHAR_INFO out{};
    out.Char.UnicodeChar = static_cast<WCHAR>(cell.code);
    out.Attributes = cell.attribute;
    if (cell.half == LaidCell::Half::lead) out.Attributes |= COMMON_LVB_LEADING_BYTE;
    if (cell.half == LaidCell::Half::trail) out.Attributes |= COMMON_LVB_TRAILING_BYTE;
    return out;
}

bool same_cell(const CHAR_INFO& a, const CHAR_INFO& b) {
    return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

// Writes UTF-8 text at the console's cursor in the console's own way.
int write_console(HANDLE output, std::string_view utf8) {
    const std::wstring wide = widen(utf8);
    std::wstring_view rest = wide;
    int calls = 0;
    while (!rest.empty()) {
        // Older consoles refuse very long writes; a surrogate pair stays whole.
        std::size_t chunk = std::min<std::size_t>(rest.size(), 8192);
        // With 10000 units left and a high surrogate at index 8191, the chunk shrinks to 8191 and
        // the pair opens the next write.
        if (chunk < rest.size() && IS_HIGH_SURROGATE(rest[chunk - 1])) --chunk;
        DWORD written = 0;
        ++calls;
        if (!WriteConsoleW(output, rest.data(), static_cast<DWORD>(chunk), &written, nullptr) ||
            written == 0) {
            break;
        }
        // The console may take fewer units than offered, so the loop goes on from what it reports
        // as written, not from the chunk's size.
        rest.remove_prefix(written);
    }
    return calls;
}

}  // namespace

ConsoleView::ConsoleView(HANDLE screen, HANDLE measuring) : screen_(screen), measuring_(measuring) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(screen, &info)) attribute_ = info.wAttributes;
    attribute_at_clear_ = attribute_;
}

std::optional<ConsoleView::Window> ConsoleView::window() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(screen_, &info)) return std::nullopt;
    const SMALL_RECT& shown = info.srWindow;
    // The window's edges are inclusive: Left 0 and Right 79 make 80 columns.
    const WindowSize size{shown.Right - shown.Left + 1, shown.Bottom - shown.Top + 1};
    if (size.columns <= 0 || size.rows <= 0) return std::nullopt;
    return Window{size, COORD{shown.Left, shown.Top}};
}

// Measures by writing the character at the top left of the measuring buffer and reading how far
// the cursor moved: X at 2 means two cells. If a call fails or the cursor ends anywhere else, the
// guess from is_wide stands. Either answer is cached, so a character is measured once.
int ConsoleView::width_of(char32_t code) {
    if (const auto known = widths_.find(code); known != widths_.end()) return known->second;
    int columns = text::is_wide(code) ? 2 : 1;  // where the console cannot tell
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const WCHAR unit = static_cast<WCHAR>(code);
    DWORD written = 0;
    if (measuring_ != INVALID_HANDLE_VALUE && SetConsoleCursorPosition(measuring_, COORD{0, 0}) &&
        WriteConsoleW(measuring_, &unit, 1, &written, nullptr) &&
        GetConsoleScreenBufferInfo(measuring_, &info) && info.dwCursorPosition.Y == 0 &&
        (info.dwCursorPosition.X == 1 || info.dwCursorPosition.X == 2)) {
        columns = info.dwCursorPosition.X;
    }
    widths_.emplace(code, static_cast<std::uint8_t>(columns));
    return columns;
}

void ConsoleView::record(const FrameStep& step) {
    if (!record_kept_) return;
    // The extra 1 makes steps without text count too, so a long run of colour changes also reaches
    // the limit.
    recorded_bytes_ += step.text.size() + 1;
    if (recorded_bytes_ > most_recorded) {
        record_kept_ = false;
        record_.clear();
        return;
    }
    record_.push_back(step);
}

// The console has already drawn this text, so it is recorded for a later redraw but not written
// again.
void ConsoleView::echoed(std::string_view utf8) {
    FrameStep step;
    step.text = utf8;
    record(step);
    screen_unknown();
}

void ConsoleView::play(const std::vector<FrameStep>& steps) {
    const auto clear = std::find_if(steps.rbegin(), steps.rend(), [](const FrameStep& step) {
        return step.kind == FrameStep::Kind::clear;
    });
    if (clear == steps.rend()) {
        for (const FrameStep& step : steps) {
            record(step);
            follow(step);
            // Text added to the frame behind the notice waits for the redraw.
            if (!notice_shown_) write_through(step);
        }
        return;
    }
    // Before the last clear, only the colour and the cursor carry over.
    const auto first = clear.base();
    // The base of the reverse iterator is the step after the clear: for text, clear, text it is
    // index 2. The earlier text is therefore neither recorded nor drawn.
    std::for_each(steps.begin(), first, [this](const FrameStep& step) { follow(step); });
    // Taken before the later steps are followed, because laying out the record starts from this
    // colour and replays the changes after it.
    attribute_at_clear_ = attribute_;
    record_.clear();
    recorded_bytes_ = 0;
    record_kept_ = true;
    for (auto step = first; step != steps.end(); ++step) {
        record(*step);
        follow(*step);
    }
    const CellLayout frame = lay_out_record();
    frame_needs_ = frame.needs();
    draw_frame(frame);
}

// Cells kept from the old window can't be compared with, so they are forgotten first and the whole
// window is written.
void ConsoleView::redraw() {
    if (!record_kept_) return;
    screen_unknown();
    draw_frame(lay_out_record());
}

void ConsoleView::follow(const FrameStep& step) {
    if (step.kind == FrameStep::Kind::attribute) attribute_ = step.attribute;
    if (step.kind == FrameStep::Kind::cursor) cursor_visible_ = step.visible;
}

// Expects the step to have been followed already, as it reads the colour and cursor from the
// members. A colour step makes no console call here; the colour is applied with the next text.
void ConsoleView::write_through(const FrameStep& step) {
    if (step.kind == FrameStep::Kind::cursor) apply_cursor(cursor_visible_);
    if (step.kind != FrameStep::Kind::text) return;
    apply_attribute(attribute_);
    write_console(screen_, step.text);
    screen_unknown();  // the console placed it, wrapped and scrolled it
}

CellLayout ConsoleView::lay_out_record() {
    CellLayout layout([this](char32_t code) { return width_of(code); });
    layout.clear(blank_attribute);
    Attr attribute = attribute_at_clear_;
    for (const FrameStep& step : record_) {
        if (step.kind == FrameStep::Kind::text) layout.text(step.text, attribute);
        if (step.kind == FrameStep::Kind::attribute) attribute = step.attribute;
    }
    return layout;
}

CellLayout ConsoleView::lay_out_notice(WindowSize needed, WindowSize window) {
    CellLayout layout([this](char32_t code) { return width_of(code); });
    layout.clear(notice_attribute);
    for (const PlacedLine& line : size_notice_lines(needed, window)) {
        // The notice counts rows and columns from 1, the layout from 0.
        layout.move_to(line.row - 1, line.column - 1);
        layout.text(line.text, notice_attribute);
    }
    return layout;
}

void ConsoleView::draw_frame(const CellLayout& frame) {
    const std::optional<Window> shown = window();
    if (!shown) return;
    writes_ = 0;
    // Judged by the size taken at the clear, not by the layout at hand, so text added later
    // scrolls the frame instead of bringing up the notice.
    if (!fits(frame_needs_, shown->size)) {
        notice_shown_ = true;
        show(lay_out_notice(frame_needs_, shown->size), 0, *shown);
    } else {
        notice_shown_ = false;
        // Text added after the frame may have scrolled it: the bottom shows.
        show(frame, std::max(0, frame.needs().rows - shown->size.rows), *shown);
    }
    ++tally_.frames;
    tally_.frame_writes += writes_;
    tally_.most_in_a_frame = std::max(tally_.most_in_a_frame, writes_);
}

void ConsoleView::show(const CellLayout& layout, int first_row, const Window& window) {
    const int columns = window.size.columns;
    const int rows = window.size.rows;
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(columns) * rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            cells[static_cast<std::size_t>(row) * columns + column] =
                console_cell(layout.at(first_row + row, column));
        }
    }
    // Whole rows from the first that changed to the last, in one write: a
    // glyph two cells wide is never cut at the edge of the rectangle.
    const bool known = shown_.size() == cells.size() && shown_window_.size.columns == columns &&
                       same(shown_window_.origin, window.origin);
    // These starting values mean that no row changed; bottom stays -1 and the write is skipped. If
    // only rows 3 and 7 differ, rows 3 to 7 are written.
    int top = rows;
    int bottom = -1;
    for (int row = 0; row < rows; ++row) {
        const auto begin = static_cast<std::size_t>(row) * columns;
        const bool changed =
            !known || !std::equal(cells.begin() + begin, cells.begin() + begin + columns,
                                  shown_.begin() + begin, same_cell);
        if (!changed) continue;
        top = std::min(top, row);
        bottom = row;
    }
    if (bottom >= 0) {
        // The rectangle is inclusive and in buffer coordinates, hence the window's origin; the
        // source position below it counts within the cells alone.
        SMALL_RECT region{window.origin.X, static_cast<SHORT>(window.origin.Y + top),
                          static_cast<SHORT>(window.origin.X + columns - 1),
                          static_cast<SHORT>(window.origin.Y + bottom)};
        ++writes_;
        WriteConsoleOutputW(screen_, cells.data(),
                            COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)},
                            COORD{0, static_cast<SHORT>(top)}, &region);
    }
    shown_ = std::move(cells);
    shown_window_ = window;
    // The cursor can lie outside the visible part, for instance just past a full row, so it is
    // held to the window's edge.
    const int cursor_row = std::clamp(layout.cursor_row() - first_row, 0, rows - 1);
    const int cursor_column = std::clamp(layout.cursor_column(), 0, columns - 1);
    SetConsoleCursorPosition(screen_, COORD{static_cast<SHORT>(window.origin.X + cursor_column),
                                            static_cast<SHORT>(window.origin.Y + cursor_row)});
    apply_attribute(attribute_);
    apply_cursor(cursor_visible_);
}

// The remembered value changes only when the call succeeds, so a failed call is tried again next
// time.
void ConsoleView::apply_attribute(Attr attribute) {
    if (console_attribute_ == attribute) return;
    if (SetConsoleTextAttribute(screen_, attribute)) console_attribute_ = attribute;
}

void ConsoleView::apply_cursor(bool visible) {
    if (console_cursor_ == visible) return;
    const CONSOLE_CURSOR_INFO cursor{1, visible ? TRUE : FALSE};
    if (SetConsoleCursorInfo(screen_, &cursor)) console_cursor_ = visible;
}

}  // namespace kf::win32
