// The output of the game between two points where it blocks, sent to the
// terminal in one write. It also keeps what has been drawn since the last
// clear, so that the screen can be drawn whole again after a resize, a
// resume or a notice drawn over it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/posix/encoding.h"

namespace kf::posix {

class Frame {
  public:
    // `code_page`: the terminal's double-byte code page, nullopt for UTF-8.
    // `synchronized`: wrap each write in the marks that make the terminal
    // show it at once (terminals that do not know them ignore them).
    Frame(int output, std::optional<std::string> code_page, bool synchronized);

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

  private:
    void add(std::string_view bytes);

    // A screen past this size is not kept (a game that never clears): a
    // redraw then only clears.
    static constexpr std::size_t most_screen = 1 << 20;

    int output_;
    std::unique_ptr<Recoder> recoder_;
    bool synchronized_;
    std::string pending_;
    std::string screen_;  // bytes since the last clear
    std::string attribute_at_clear_;
    std::string attribute_;  // the colour sequence in force, "" for the terminal's own
    bool screen_kept_ = true;
    bool cursor_visible_ = true;
};

// Writes all the bytes in one write where the terminal takes them, looping
// on partial writes; false when the terminal is gone.
bool write_all(int fd, std::string_view bytes);

}  // namespace kf::posix
