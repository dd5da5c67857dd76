// The renderer against a terminal: random frames (wide, narrow and
// uncertain-width characters, colours, clears, rows that fill the window,
// windows from 1x1 on, resizes) go through a frame that sends differences
// and one that sends whole frames, each into a test screen that wraps as a
// terminal does (the cursor waits at the last column). After every frame
// both screens must look alike, cell for cell.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "ansi/frame.h"
#include "ansi/palette.h"
#include "fuzz_check.h"
#include "support/vt_screen.h"

namespace kf::ansi {
namespace {

using test::VtScreen;

// A frame, and the screen of the terminal its bytes go to.
class Side {
  public:
    Side(const WindowSize& window, bool differences, VtScreen::Widths widths)
        : window_(window),
          frame_([this](std::string_view bytes) { written_.append(bytes); }, nullptr, true),
          screen_(window.columns, window.rows, widths) {
        frame_.know_window([this] { return std::optional(window_); }, differences);
    }

    Frame& frame() { return frame_; }
    const VtScreen& screen() const { return screen_; }
    void resize(const WindowSize& window) {
        window_ = window;
        screen_.resize(window.columns, window.rows);
    }
    // What the frame wrote reaches the screen.
    void show() {
        screen_.feed(written_);
        written_.clear();
    }

  private:
    WindowSize window_;
    std::string written_;
    Frame frame_;
    VtScreen screen_;
};

// Pieces of text: narrow, wide ("中", "墙") and of uncertain width ("·",
// "é"), blanks, and lengths that reach or pass the last column.
constexpr std::string_view pieces[] = {
    "a",   "bc",   "·",    "中",         "墙",         "é",  " ",    "  ",
    "a·b", "中中", "x墙·", "abcdefghij", "中中中中中", "··", "ab中", "0123456789abcdef",
};

class Twins {
  public:
    Twins(const WindowSize& window, VtScreen::Widths widths)
        : differences_(window, true, widths), whole_(window, false, widths) {}

    template <typename Step>
    void both(Step step) {
        step(differences_.frame());
        step(whole_.frame());
    }
    void flush(bool whole) {
        both([whole](Frame& frame) { frame.flush(whole); });
        differences_.show();
        whole_.show();
        if (differences_.screen().looks_like(whole_.screen())) return;
        std::fprintf(stderr, "sent as a difference:\n%s\nwhole:\n%s\n",
                     differences_.screen().dump().c_str(), whole_.screen().dump().c_str());
        FUZZ_CHECK(!"the screens differ");
    }
    void resize(const WindowSize& window) {
        differences_.resize(window);
        whole_.resize(window);
        flush(true);  // the game draws the screen again at once
    }

  private:
    Side differences_;
    Side whole_;
};

WindowSize window_of(std::uint8_t columns, std::uint8_t rows) {
    return {1 + columns % 24, 1 + rows % 8};
}

// One step of the game's output from one byte: its top three bits say
// what, the rest with what.
void step(Twins& twins, std::uint8_t byte, std::uint8_t next, int& columns) {
    const int with = byte & 0x1F;
    switch (byte >> 5) {
        case 0:
            twins.both([](Frame& frame) { frame.clear(); });
            break;
        case 1:
            twins.both(
                [with](Frame& frame) { frame.attribute(sgr_for(static_cast<Attr>(with % 16))); });
            break;
        case 2:
        case 3:
            twins.both([with](Frame& frame) { frame.text(pieces[with % std::size(pieces)]); });
            break;
        case 4:
            twins.both([](Frame& frame) { frame.text("\n"); });
            break;
        case 5: {
            // A row that fills the window: narrow, wide, or wide after one narrow.
            const std::string_view glyph = with % 2 ? "中" : "a";
            std::string row = with % 4 == 3 ? "a" : "";
            for (int column = static_cast<int>(row.size()); column + (with % 2 ? 2 : 1) <= columns;
                 column += with % 2 ? 2 : 1) {
                row += glyph;
            }
            twins.both([&row](Frame& frame) { frame.text(row); });
            break;
        }
        case 6:
            if (with < 16) {
                twins.flush(false);
            } else {
                twins.both([with](Frame& frame) { frame.cursor(with % 2 == 0); });
            }
            break;
        default: {
            const WindowSize window = window_of(static_cast<std::uint8_t>(with), next);
            columns = window.columns;
            twins.resize(window);
            break;
        }
    }
}

}  // namespace
}  // namespace kf::ansi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kf;
    using namespace kf::ansi;
    if (size < 3 || size > 4096) return 0;
    const WindowSize window = window_of(data[0], data[1]);
    const auto widths = data[2] % 2 ? VtScreen::Widths::ambiguous_wide : VtScreen::Widths::unicode;
    Twins twins(window, widths);
    int columns = window.columns;
    for (std::size_t at = 3; at < size; ++at) {
        step(twins, data[at], at + 1 < size ? data[at + 1] : 0, columns);
    }
    twins.flush(false);
    return 0;
}
