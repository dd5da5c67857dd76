// The game's screen buffer as the game draws it. A frame (the output after
// a clear) is laid out into the console's own cells and written in one call,
// over what stood there before: nothing is cleared first, so no one ever
// sees half a frame. Text written without a clear (the story printer, typed
// echo) goes through the console's writing, which wraps and scrolls it.
//
// A frame larger than the console window is replaced by a notice of the size
// it needs; the frame comes back when the window is large enough.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/win32/cell_layout.h"
#include "backends/win32/frame.h"
#include "os/win32/windows_api.h"

namespace kf::win32 {

// Cell-changing console calls, per frame and in all.
struct WriteTally {
    long frames = 0;        // frames drawn as cells
    long frame_writes = 0;  // console writes those frames took
    int most_in_a_frame = 0;
};

class ConsoleView {
  public:
    // `screen`: the buffer drawn on. `measuring`: a buffer never shown, where
    // a character is written to learn how many cells the console gives it.
    ConsoleView(HANDLE screen, HANDLE measuring);

    // The output of one flush, in order.
    void play(const std::vector<FrameStep>& steps);
    // The window changed size: the frame is drawn again, or the notice.
    void redraw();
    // Text the console echoed while a line was typed.
    void echoed(std::string_view utf8);
    // Something else may have written on the screen: the next frame is
    // written whole.
    void screen_unknown() { shown_.clear(); }

    const WriteTally& tally() const { return tally_; }

  private:
    struct Window {
        WindowSize size;
        COORD origin{0, 0};
    };
    void record(const FrameStep& step);
    // The colour and the cursor as the game set them, so far.
    void follow(const FrameStep& step);
    // A step of output without a clear, played as the console's own text.
    void write_through(const FrameStep& step);
    // Draws the frame, or the size notice when the window is too small.
    void draw_frame(const CellLayout& frame);
    CellLayout lay_out_record();
    CellLayout lay_out_notice(WindowSize needed, WindowSize window);
    // Writes the cells of the layout that differ from the shown ones, from
    // `first_row` of the layout on, and places the cursor after them.
    void show(const CellLayout& layout, int first_row, const Window& window);
    void apply_attribute(Attr attribute);
    void apply_cursor(bool visible);
    int width_of(char32_t code);
    std::optional<Window> window() const;

    // Output since the last clear past this is not kept: no redraw then.
    static constexpr std::size_t most_recorded = 1 << 20;

    HANDLE screen_;
    HANDLE measuring_;
    std::unordered_map<char32_t, std::uint8_t> widths_;

    std::vector<FrameStep> record_;  // the output since the last clear
    std::size_t recorded_bytes_ = 0;
    bool record_kept_ = true;
    Attr attribute_at_clear_ = 0x7;
    // The size the frame needed when it was first drawn; text added to it
    // later scrolls as on any console.
    WindowSize frame_needs_{1, 1};

    Attr attribute_ = 0x7;                   // as the game set it
    bool cursor_visible_ = true;             // as the game set it
    std::optional<Attr> console_attribute_;  // as the console has them
    std::optional<bool> console_cursor_;

    std::vector<CHAR_INFO> shown_;  // empty when unknown
    Window shown_window_;
    bool notice_shown_ = false;

    WriteTally tally_;
    int writes_ = 0;  // in the frame being drawn
};

}  // namespace kf::win32
