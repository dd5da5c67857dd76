// The output of the game between two points where it blocks, sent to the
// terminal in one write. It also keeps what has been drawn since the last
// clear, so that the screen can be drawn whole again after a resize, a
// resume or a notice drawn over it.
//
// Where the window's size is known, the frame is also laid out on a model of
// the screen: a frame too large for the window is replaced by a notice of
// the size it needs, and, with differences on, a frame that follows one the
// model knows is sent as the cells that changed.
#pragma once

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ansi/encoder.h"
#include "ansi/notice_box.h"
#include "ansi/palette.h"
#include "ansi/screen_model.h"
#include "ansi/sequences.h"

namespace kf::ansi {

// Where the bytes of a frame go, each write whole: the terminal's output
// file, the page's widget.
using FrameOutput = std::function<void(std::string_view bytes)>;

class Frame {
  public:
    // `to_code_page`: the converter to the terminal's double-byte code page,
    // nullptr for a UTF-8 terminal.
    // `synchronized`: wrap each write in the marks that make the terminal
    // show it at once (terminals that do not know them ignore them).
    Frame(FrameOutput output, std::unique_ptr<Encoder> to_code_page, bool synchronized);

    // A screen that keeps the lines scrolled off its top: each clear
    // forgets them too, so that only the frame stands there.
    void clears_scrollback() { clear_ = std::string(clear_screen) + std::string(erase_scrollback); }

    // Where the window's size comes from (nullopt when it cannot be told),
    // and whether frames go out as differences to the screen shown before.
    using SizeSource = std::function<std::optional<WindowSize>()>;
    void know_window(SizeSource size, bool differences);

    void text(std::string_view utf8);
    void attribute(std::string sgr);
    void cursor(bool visible);
    void clear();

    // Writes what has been collected; with `whole`, the screen drawn since
    // the last clear is written again from a cleared screen.
    void flush(bool whole = false);

    // Bytes for the terminal from UTF-8 text, in its encoding.
    std::string encode(std::string_view utf8);

    // Typed text the terminal has echoed, for a later redraw.
    void echoed(std::string_view device_bytes);

    // Writes bytes at once, outside the frame and the screen record.
    void write_now(std::string_view bytes);

    // A flag set while a frame is written in the synchronized-output marks,
    // for a way out that may cut the write short.
    void mark_writes(volatile std::sig_atomic_t* in_marks) { in_marks_ = in_marks; }

    // Something other than the game may have written to the terminal (a
    // program it started): the next frame is written whole.
    void screen_unknown() { shown_.reset(); }

  private:
    void add(std::string_view bytes);
    void record(std::string_view device_bytes);
    std::uint8_t colour_index(const std::string& sgr);
    std::string whole_screen() const;
    // What to write for this flush: the pending bytes, the whole screen, a
    // difference or the size notice. Keeps `shown_` to what the terminal
    // will show.
    std::string next_output(bool whole);
    std::string size_notice_screen(const WindowSize& needed, const WindowSize& window);
    // What the terminal shows once the output since the last clear stands
    // on it, if the model can tell.
    void remember_shown(const std::optional<WindowSize>& window, bool from_clear);

    // A screen past this size is not kept (a game that never clears): a
    // redraw then only clears.
    static constexpr std::size_t most_screen = 1 << 20;

    FrameOutput output_;
    std::unique_ptr<Encoder> recoder_;
    std::string clear_{clear_screen};
    bool synchronized_;
    volatile std::sig_atomic_t* in_marks_ = nullptr;
    std::string pending_;
    std::string screen_;  // bytes since the last clear
    std::string attribute_at_clear_;
    std::string attribute_;  // the colour sequence in force, "" for the console's own
    bool screen_kept_ = true;
    bool cursor_visible_ = true;

    SizeSource window_;
    bool differences_ = false;
    // Colour sequences by attribute index; 0 is the console's own colours.
    std::vector<std::string> colours_{std::string(console_colours)};
    ScreenModel next_;                  // the screen the output since the last clear makes
    std::optional<ScreenModel> shown_;  // the screen the terminal shows, when known
    WindowSize shown_window_;           // the window it was laid out on
    bool cleared_since_flush_ = false;
    // The size the frame needs, as laid out when it was first written after
    // its clear; text added to it later scrolls as on any console.
    std::optional<WindowSize> frame_needs_;
    bool notice_shown_ = false;  // the size notice stands in for the frame
};

}  // namespace kf::ansi
