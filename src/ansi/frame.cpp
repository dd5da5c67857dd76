/*
 * Collects the game's output until a flush and sends it in one write. Text, colours and cursor
 * changes go three ways: into the pending bytes, into the record since the last clear, and into a
 * screen model. At a flush, next_output picks the pending bytes, a difference to the shown screen,
 * the recorded screen whole, or the size notice. Without a source for the window's size, only the
 * first and third are possible. The shown screen is forgotten whenever the model can no longer
 * vouch for it.
 */
#include "ansi/frame.h"

#include <algorithm>
#include <utility>

#include "ansi/palette.h"
#include "ansi/screen_diff.h"

namespace kf::ansi {
namespace {

bool fits(const WindowSize& needed, const WindowSize& window) {
    return needed.columns <= window.columns && needed.rows <= window.rows;
}

bool operator==(const WindowSize& a, const WindowSize& b) {
    return a.columns == b.columns && a.rows == b.rows;
}

}  // namespace

Frame::Frame(FrameOutput output, std::unique_ptr<Encoder> to_code_page, bool synchronized)
    : output_(std::move(output)),
      recoder_(std::move(to_code_page)),
      synchronized_(synchronized),
      next_(recoder_ != nullptr) {}

void Frame::know_window(SizeSource size, bool differences) {
    window_ = std::move(size);
    differences_ = differences;
}

std::string Frame::encode(std::string_view utf8) {
    return recoder_ ? recoder_->convert(utf8) : std::string(utf8);
}

void Frame::add(std::string_view bytes) {
    pending_.append(bytes);
    record(bytes);
}

void Frame::text(std::string_view utf8) {
    const std::string bytes = encode(utf8);
    add(bytes);
    next_.text(bytes);
}

std::uint8_t Frame::colour_index(const std::string& sgr) {
    auto known = std::find(colours_.begin(), colours_.end(), sgr);
    if (known == colours_.end()) {
        // More colours than a cell can name: the model gives up on the frame.
        if (colours_.size() > 255) {
            // Indices 0 to 255 fit the returned byte, so with 256 colours stored a new one has no
            // index left.
            next_.give_up();
            return 0;
        }
        known = colours_.insert(colours_.end(), sgr);
    }
    return static_cast<std::uint8_t>(known - colours_.begin());
}

void Frame::attribute(std::string sgr) {
    if (sgr == attribute_) return;
    add(sgr);
    next_.attribute(colour_index(sgr));
    attribute_ = std::move(sgr);
}

void Frame::cursor(bool visible) {
    add(cursor_sequence(visible));
    next_.cursor_visible(visible);
    cursor_visible_ = visible;
}

void Frame::clear() {
    screen_.clear();
    screen_kept_ = true;
    // The sequence that set this colour came before the clear and is not in the record, so
    // whole_screen has to put it back first.
    attribute_at_clear_ = attribute_;
    // Does not go through add: whole_screen writes its own clear, so the record starts after this
    // one.
    pending_.append(clear_);
    next_.clear();
    cleared_since_flush_ = true;
}

void Frame::record(std::string_view device_bytes) {
    if (!screen_kept_) return;
    if (screen_.size() + device_bytes.size() > most_screen) {
        // Recording stays off until the next clear, as a record with a gap would redraw a wrong
        // screen.
        screen_kept_ = false;
        screen_.clear();
        return;
    }
    screen_.append(device_bytes);
}

void Frame::echoed(std::string_view device_bytes) {
    record(device_bytes);
    next_.text(device_bytes);
    shown_.reset();  // how the terminal showed the typing is its own affair
}

void Frame::write_now(std::string_view bytes) {
    output_(bytes);
    shown_.reset();
}

std::string Frame::whole_screen() const {
    std::string out(console_colours);
    out += clear_;
    out += attribute_at_clear_;
    out += screen_;
    out += attribute_;
    out += cursor_sequence(cursor_visible_);
    return out;
}

std::string Frame::size_notice_screen(const WindowSize& needed, const WindowSize& window) {
    std::string out(console_colours);
    out += clear_;
    out += encode(size_notice(needed, window));
    // Later output takes the terminal as the game left it.
    out += attribute_;
    return out;
}

void Frame::remember_shown(const std::optional<WindowSize>& window, bool from_clear) {
    // Knowledge starts at a clear, or carries on from a known screen if the window still has the
    // same size.
    const bool still_known = from_clear || (shown_ && window && shown_window_ == *window);
    if (still_known && window && screen_kept_ && next_.lays_out_in(*window)) {
        shown_ = next_;
        shown_window_ = *window;
    } else {
        shown_.reset();
    }
}

std::string Frame::next_output(bool whole) {
    if (!window_) return whole ? whole_screen() : pending_;
    const std::optional<WindowSize> window = window_();
    if (cleared_since_flush_) {
        // Measured only at the first flush after a clear, so text added by later flushes cannot
        // bring up the notice.
        frame_needs_ = next_.exact() ? std::optional(next_.needs()) : std::nullopt;
    }
    const bool new_frame = whole || cleared_since_flush_;
    // Text added to the frame behind the notice waits for the redraw.
    if (!new_frame && notice_shown_) return {};
    if (new_frame && window && frame_needs_ && !fits(*frame_needs_, *window)) {
        notice_shown_ = true;
        shown_.reset();
        return size_notice_screen(*frame_needs_, *window);
    }
    // Over a notice, pending bytes or a difference would build on the wrong screen, so the frame
    // goes out whole.
    if (whole || notice_shown_) {
        notice_shown_ = false;
        remember_shown(window, true);
        return whole_screen();
    }
    std::string out;
    if (differences_ && cleared_since_flush_ && shown_ && window && shown_window_ == *window &&
        next_.lays_out_in(*window)) {
        out = difference(*shown_, next_, colours_);
    } else {
        out = pending_;
    }
    // Has to follow the difference, which needs the old shown screen that this call replaces.
    remember_shown(window, cleared_since_flush_);
    return out;
}

void Frame::flush(bool whole) {
    if (pending_.empty() && !whole) return;
    const std::string body = next_output(whole);
    pending_.clear();
    cleared_since_flush_ = false;
    // A frame that changed nothing still ends in one write of the marks.
    if (body.empty() && !synchronized_) return;
    std::string out;
    if (synchronized_) out += begin_synchronized;
    out += body;
    if (synchronized_) out += end_synchronized;
    // Set before the write and reset after it, so a signal handler that interrupts the write can
    // tell the end mark may be missing.
    if (in_marks_ && synchronized_) *in_marks_ = 1;
    output_(out);
    if (in_marks_) *in_marks_ = 0;
}

}  // namespace kf::ansi
