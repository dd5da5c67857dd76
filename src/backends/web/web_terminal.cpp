// The terminal of the browser: the game runs in a page that shows it in a
// terminal widget, a real terminal. Frames go to it as to any ANSI terminal:
// in one write each, as the cells that changed, or as the notice of the size
// they need when the widget is too small. The page reports every key's press
// and release, so the held set is exact; waits block the game (through
// asyncify) while the page goes on running.
#include <emscripten.h>

#include <string>
#include <vector>

#include "ansi/frame.h"
#include "ansi/palette.h"
#include "backends/web/page_bridge.h"
#include "backends/web/page_keys.h"
#include "console/platform.h"
#include "keys/pumped_terminal.h"
#include "text/text.h"

namespace kf {
namespace {

constexpr int interrupted_status = 130;  // as a terminal's Ctrl+C ends the game
// How often a key wait looks whether the widget changed its size.
constexpr int size_look_ms = 200;

// clang-format off
// Whole frames, never differences, when the page's address asks for them
// (as KINGFISHER_FULL_FRAMES does for a terminal): for tests that read the frames.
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

class WebTerminal : public keys::PumpedTerminal {
  public:
    explicit WebTerminal(const Settings& settings)
        : frame_([](std::string_view bytes) { web::show(bytes); }, nullptr, false) {
        // The widget keeps what scrolls off its top; a clear forgets it.
        frame_.clears_scrollback();
        frame_.know_window(widget_size, !settings.full_frames && js_full_frames_asked() == 0);
        shown_size_ = widget_size();
    }
    ~WebTerminal() override { flush(); }

    WebTerminal(const WebTerminal&) = delete;
    WebTerminal& operator=(const WebTerminal&) = delete;

    void set_attribute(Attr attribute) override { frame_.attribute(ansi::sgr_for(attribute)); }
    void write(std::string_view text) override { frame_.text(text); }
    void clear() override { frame_.clear(); }
    void show_cursor(bool visible) override { frame_.cursor(visible); }

    // The page reports every key's press and release: the keyboard model
    // is exact, and a key wait keeps its chord window.
    Clock::time_point now() override { return Clock::now(); }
    bool was_away() override { return web::take_hidden(); }

    std::optional<std::string> read_line() override {
        flush();
        web::set_typing(true);
        std::string line;
        const bool typed = web::read_typed_line(line);
        web::set_typing(false);
        if (!typed) throw GameEnd{interrupted_status};
        pump_.drop_presses();
        // The widget echoed the line; a redraw shows it the same way.
        frame_.echoed(text::shown_as_text(line) + "\n");
        return line;
    }

    void message_box(std::string_view text, std::string_view caption) override {
        flush();
        web::show_notice(text, caption);
        pump_.drop_presses();
    }

    void open_address(const std::string& address) override {
        flush();
        web::open_in_new_tab(address);
    }

    bool fetch(const std::string& address, const std::string& file) override {
        flush();
        return web::fetch_to_file(address, file);
    }

  private:
    // After a change of the widget's size the screen is drawn whole (or
    // the notice of the size it needs stands in for it).
    void flush() override { frame_.flush(resized()); }

    bool resized() {
        const std::optional<WindowSize> size = widget_size();
        const bool same = same_size(size, shown_size_);
        shown_size_ = size;
        return !same;
    }

    // The keys' source: the page's key events, while the game waits (a wait
    // looks now and then whether the widget changed its size, to draw the
    // screen anew) or sleeps.
    bool read(std::optional<Clock::time_point> until, keys::Waiting why,
              std::vector<keys::Stamped>& keys) override {
        take_page_events(keys);
        if (!keys.empty()) return true;
        const Clock::time_point now = Clock::now();
        if (until && now >= *until) return true;
        const int limit = until ? static_cast<int>(std::chrono::ceil<Millis>(*until - now).count())
                                : size_look_ms;
        if (why == keys::Waiting::asleep) {
            web::sleep_ms(limit);
        } else {
            web::wait_for_key_event(std::min(limit, size_look_ms));
            if (resized()) frame_.flush(true);
        }
        take_page_events(keys);
        return true;
    }

    // Takes the page's key events; Ctrl+C ends the game.
    static void take_page_events(std::vector<keys::Stamped>& keys) {
        const Clock::time_point now = Clock::now();
        for (int packed = web::take_key_event(); packed != web::no_event;
             packed = web::take_key_event()) {
            if (packed == web::interrupt_event) throw GameEnd{interrupted_status};
            keys.push_back({web::unpack_key_event(packed), now});
        }
    }

    ansi::Frame frame_;
    std::optional<WindowSize> shown_size_;  // the widget's size at the last look
};

}  // namespace

std::unique_ptr<Terminal> open_platform_terminal(const Settings& settings) {
    return std::make_unique<WebTerminal>(settings);
}

}  // namespace kf
