// The terminal of the browser: the game runs in a page that shows it in a
// terminal widget, a real terminal. Frames go to it as to any ANSI terminal:
// in one write each, as the cells that changed, or as the notice of the size
// they need when the widget is too small. The page reports every key's press
// and release, so the held set is exact; waits block the game (through
// asyncify) while the page goes on running.
#include <emscripten.h>

#include <string>
#include <vector>

#include "console/ansi/frame.h"
#include "console/ansi/palette.h"
#include "console/exact_keys.h"
#include "console/platform.h"
#include "console/text.h"
#include "console/web/page_bridge.h"
#include "console/web/page_keys.h"

namespace kf {
namespace {

constexpr int interrupted_status = 130;  // as a terminal's Ctrl+C ends the game
// How often a key wait looks whether the widget changed its size.
constexpr int size_look_ms = 200;

// clang-format off
// Whole frames, never differences, when the page's address asks for them
// (as KF_FULL_FRAMES does for a terminal): for tests that read the frames.
EM_JS(int, js_full_frames_asked, (), {
    return new URLSearchParams(location.search).has('full-frames') ? 1 : 0;
});
// clang-format on

// The widget's size in cells; none before the widget has one.
std::optional<WindowSize> widget_size() {
    const web::WindowCells cells = web::window_size();
    if (cells.columns <= 0 || cells.rows <= 0) return std::nullopt;
    return WindowSize{cells.columns, cells.rows};
}

bool same_size(const std::optional<WindowSize>& a, const std::optional<WindowSize>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->columns == b->columns && a->rows == b->rows;
}

class WebTerminal : public Terminal {
  public:
    WebTerminal()
        : frame_([](std::string_view bytes) { web::show(bytes); }, std::nullopt, false),
          keys_(chord_window) {
        // The widget keeps what scrolls off its top; a clear forgets it.
        frame_.clears_scrollback();
        frame_.know_window(widget_size, posix::differences_wanted() && js_full_frames_asked() == 0);
        shown_size_ = widget_size();
    }
    ~WebTerminal() override { flush(); }

    WebTerminal(const WebTerminal&) = delete;
    WebTerminal& operator=(const WebTerminal&) = delete;

    void set_attribute(Attr attribute) override { frame_.attribute(posix::sgr_for(attribute)); }
    void write(std::string_view text) override { frame_.text(text); }
    void clear() override { frame_.clear(); }
    void show_cursor(bool visible) override { frame_.cursor(visible); }

    // A key wait ends at a press, and the keys pressed within the chord
    // window after it join its turn (the exact key model keeps the window, as
    // for every terminal that reports releases); a key released before the
    // turn's tests still counts for them.
    void wait_key() override {
        start_blocking();
        for (;;) {
            collect();
            feed_all();
            if (keys_.take_turn()) {
                wait_for_chord();
                return;
            }
            // The wait looks now and then whether the widget changed its
            // size, to draw the screen anew.
            web::wait_for_key_event(size_look_ms);
            if (resized()) frame_.flush(true);
        }
    }

    bool key_down(int virtual_key) override {
        collect();
        feed_all();
        return keys_.is_down(virtual_key);
    }

    void forget_presses() override {
        collect();
        feed_all();
        keys_.forget_presses();
    }

    bool reports_releases() override { return true; }

    Clock::time_point now() override { return Clock::now(); }
    bool was_away() override { return web::take_hidden(); }

    void sleep_until(Clock::time_point deadline) override {
        start_blocking();
        // Keys are taken while sleeping, so that Ctrl+C ends the game at
        // once; they count when the game next looks at them.
        for (;;) {
            collect();
            const Clock::time_point now = Clock::now();
            if (now >= deadline) return;
            web::sleep_ms(static_cast<int>(std::chrono::ceil<Millis>(deadline - now).count()));
        }
    }

    std::optional<std::string> read_line() override {
        start_blocking();
        web::set_typing(true);
        std::string line;
        const bool typed = web::read_typed_line(line);
        web::set_typing(false);
        if (!typed) throw GameEnd{interrupted_status};
        drop_presses();
        // The widget echoed the line; a redraw shows it the same way.
        frame_.echoed(text::shown_as_text(line) + "\n");
        return line;
    }

    void message_box(std::string_view text, std::string_view caption) override {
        start_blocking();
        web::show_notice(text, caption);
        drop_presses();
    }

    void open_address(const std::string& address) override {
        flush();
        web::open_in_new_tab(address);
    }

    bool fetch(const std::string& address, const std::string& file) override {
        start_blocking();
        return web::fetch_to_file(address, file);
    }

  private:
    // What the game wrote reaches the page, and the last turn's keys count
    // no more.
    void start_blocking() {
        flush();
        keys_.end_turn();
    }

    // After a change of the widget's size the screen is drawn whole (or
    // the notice of the size it needs stands in for it).
    void flush() { frame_.flush(resized()); }

    bool resized() {
        const std::optional<WindowSize> size = widget_size();
        const bool same = same_size(size, shown_size_);
        shown_size_ = size;
        return !same;
    }

    // Takes the page's key events; Ctrl+C ends the game.
    void collect() {
        for (int packed = web::take_key_event(); packed != web::no_event;
             packed = web::take_key_event()) {
            if (packed == web::interrupt_event) throw GameEnd{interrupted_status};
            pending_.push_back(web::unpack_key_event(packed));
        }
    }

    void feed_all() {
        const Clock::time_point now = Clock::now();
        for (const KeyEvent& key : pending_) keys_.feed(key, now);
        pending_.clear();
    }

    // Keys pressed with the one that ended a wait join its turn while the
    // chord window is open; a release closes it early.
    void wait_for_chord() {
        while (const auto closes = keys_.chord_open_until(Clock::now())) {
            web::wait_for_key_event(
                static_cast<int>(std::chrono::ceil<Millis>(*closes - Clock::now()).count()));
            collect();
            feed_all();
        }
    }

    // Keys that typed a line or dismissed a notice are no presses for the
    // key waits after it; the held set stays as the keys are.
    void drop_presses() {
        collect();
        feed_all();
        keys_.drop_presses();
    }

    posix::Frame frame_;
    std::optional<WindowSize> shown_size_;  // the widget's size at the last look
    ExactKeys keys_;
    std::vector<KeyEvent> pending_;  // taken from the page, not yet given to the key model
};

}  // namespace

std::unique_ptr<Terminal> open_platform_terminal() {
    return std::make_unique<WebTerminal>();
}

}  // namespace kf
