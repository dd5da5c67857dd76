// The terminal of POSIX systems: raw mode and ANSI sequences, the keyboard
// protocol with releases where the terminal has it, key presses alone where
// it has not.
#include <termios.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

#include "ansi/frame.h"
#include "ansi/notice_box.h"
#include "ansi/palette.h"
#include "ansi/sequences.h"
#include "backends/posix/encoding.h"
#include "backends/posix/input_reader.h"
#include "backends/posix/keyboard_protocol.h"
#include "backends/posix/line_input.h"
#include "backends/posix/modes.h"
#include "backends/posix/window_size.h"
#include "backends/posix/x11_keys.h"
#include "console/platform.h"
#include "keys/pumped_terminal.h"
#include "os/posix/spawn.h"
#include "os/posix/whole_file.h"
#include "text/text.h"

namespace kf {
namespace {

using namespace posix;
using namespace ansi;

// Long enough for a terminal that has just started with the game as its
// command; a terminal that answers nothing at all waits this once.
constexpr Millis probe_limit{2000};
constexpr Millis fetch_limit{5000};

// Key screens: no echo, no line editing, no signal keys, no flow control, so
// that Ctrl+Z, Ctrl+S, Ctrl+D and Ctrl+C come to the game as bytes.
termios raw_modes(termios modes) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | INPCK | ISTRIP);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// Typed input: the user's own modes with line editing and echo.
termios line_modes(termios modes) {
    modes.c_lflag |= ECHO | ICANON | ECHOE | ECHOK;
    modes.c_iflag |= ICRNL;
    return modes;
}

bool is_interrupt(const InputEvent& event) {
    return event.kind == InputKind::key && event.key.ctrl &&
           event.key.virtual_key == vk::letter('C') && event.key.action != KeyAction::release;
}

class PosixTerminal : public keys::PumpedTerminal {
  public:
    explicit PosixTerminal(const Settings& settings)
        : tty_in_(isatty(STDIN_FILENO) == 1),
          tty_out_(isatty(STDOUT_FILENO) == 1),
          code_page_(double_byte_code_page(locale_codeset())),
          frame_([](std::string_view bytes) { write_all(STDOUT_FILENO, bytes); },
                 encoder_to(code_page_), tty_out_),
          reader_(STDIN_FILENO) {
        modes::start(STDIN_FILENO, STDOUT_FILENO);
        if (tty_in_ && tcgetattr(STDIN_FILENO, &saved_) == 0) {
            raw_ = raw_modes(saved_);
            line_ = line_modes(saved_);
            modes::push(modes::Change::of_modes(&raw_, &saved_, true));
            have_modes_ = true;
        }
        if (tty_out_) {
            modes::push(modes::Change::of_bytes("\x1b[?1049h", "\x1b[?1049l"));
            // The console's colours on a screen cleared in them; on the way
            // out CAN ends a sequence a signal cut short, then the
            // terminal's own colours and the cursor.
            const std::string console_start =
                std::string(console_colours) + std::string(clear_screen);
            const std::string way_out = "\x18\x1b[0m" + std::string(cursor_sequence(true));
            modes::push(modes::Change::of_bytes(console_start, way_out));
            frame_.mark_writes(modes::frame_in_marks());
        }
        if (have_modes_ && tty_out_) {
            protocol_ = probe_keyboard_protocol(frame_, reader_, probe_limit);
        }
        if (tty_out_) {
            frame_.know_window([] { return known_window_size(STDOUT_FILENO); },
                               !settings.full_frames);
        }
        key_modes_ = have_modes_ && tty_out_;
        if (key_modes_ && !protocol_) x11_ = X11Keys::from_settings(settings);
        if (key_modes_) push_key_modes();
        keyboard_ = keys::Keyboard(protocol_ ? keys::Reports::releases : keys::Reports::characters,
                                   keys::chord_window_from(settings.chord_ms.c_str()));
    }

    ~PosixTerminal() override {
        flush();
        modes::undo_all();
    }

    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    void set_attribute(Attr attribute) override { frame_.attribute(sgr_for(attribute)); }
    void write(std::string_view text) override { frame_.text(text); }
    void clear() override { frame_.clear(); }
    void show_cursor(bool visible) override { frame_.cursor(visible); }

    Clock::time_point now() override { return Clock::now(); }
    bool was_away() override { return modes::take_resumed(); }

    std::optional<std::string> read_line() override {
        flush();
        if (key_modes_) modes::pop();
        // What the key reads had read and not used starts the line. It is
        // read while the modes are still the key screens', so that the
        // terminal echoes none of it; keys typed in key mode were never
        // echoed, so they are echoed here.
        if (have_modes_) reader_.read_waiting();
        const std::string unread = reader_.take_unread();
        if (have_modes_) {
            const TypedAhead typed = typed_.type_ahead(unread);
            reader_.put_back(typed.after);
            if (typed.interrupted) throw GameEnd{130};
            modes::push(modes::Change::of_modes(&line_, &raw_, false));
            const std::string shown = retype_unfinished(typed.echo);
            if (!shown.empty()) {
                const std::string utf8 = code_page_ ? whole_to_utf8(shown, *code_page_) : shown;
                frame_.write_now(frame_.encode(text::shown_as_text(utf8)));
            }
        } else {
            typed_.read_ahead(unread);
        }
        std::optional<std::string> line = typed_.read_line();
        if (have_modes_) modes::pop();
        if (key_modes_) push_key_modes();
        reader_.put_back(typed_.take_read_past());
        if (!line) return std::nullopt;
        const bool answer_echoed = drop_late_probe_answers(*line);
        std::string utf8 = code_page_ ? whole_to_utf8(*line, *code_page_) : *line;
        // The terminal echoed control bytes safely (as ^X); a redraw of the
        // screen after a resize shows the line the same way, never raw.
        frame_.echoed(frame_.encode(text::shown_as_text(utf8)) + "\n");
        if (answer_echoed) frame_.flush(true);
        return utf8;
    }

    void message_box(std::string_view text, std::string_view caption) override {
        flush();
        frame_.write_now(frame_.encode(notice_box(text, caption, window_size(STDOUT_FILENO))));
        wait_key();
        frame_.flush(true);  // the screen as it was under the box
    }

    void open_address(const std::string& address) override {
        flush();
        posix::open_with_desktop(address);
        frame_.screen_unknown();  // the opener may write to the terminal
    }

    bool fetch(const std::string& address, const std::string& file) override {
        flush();
        frame_.screen_unknown();
        // Ctrl+C comes as a byte on a terminal in the key screens' modes:
        // read it while curl runs. Other input waits for its own reads.
        InputWatch watch;
        if (have_modes_) watch = {STDIN_FILENO, [this] { return look_for_interrupt(); }};
        return posix::fetch_with_curl(address, file, fetch_limit, watch);
    }

  private:
    // Key screens tell the keypad from the digit row: by the protocol's own
    // keypad codes, or else by the keypad's application mode, in which
    // terminals that honour it send the keypad as escape sequences. Typed
    // input needs neither: the keypad types digits there.
    void push_key_modes() {
        if (protocol_) {
            modes::push(modes::Change::of_fenced_bytes(push_keyboard_flags, pop_keyboard_flags));
        } else {
            modes::push(modes::Change::of_bytes("\x1b=", "\x1b>"));
        }
    }

    void flush() override { frame_.flush(modes::take_redraw_request()); }

    // The start of a line typed before it was asked for goes back into the
    // terminal's own line, which echoes it and lets the player erase it;
    // what the terminal does not take is shown here and kept. Returns what
    // is to be shown.
    std::string retype_unfinished(const std::string& echo) {
        if (echo.empty() || echo.back() == '\n') return echo;
        const std::string start = typed_.take_unfinished();
        const std::size_t retyped = retype_into_line(STDIN_FILENO, start);
        typed_.read_ahead(std::string_view(start).substr(retyped));
        return start.substr(retyped);
    }

    // The keys' source: the bytes that arrive, a read at a time, as key
    // events stamped when they were read.
    bool read(std::optional<Clock::time_point> until, keys::Waiting,
              std::vector<keys::Stamped>& keys) override {
        for (bool read_once = false;;) {
            take_keys(keys);
            if (!keys.empty()) return true;
            const Clock::time_point now = Clock::now();
            if (reader_.ended()) {
                if (until && now < *until) std::this_thread::sleep_until(*until);
                return false;
            }
            std::optional<std::chrono::nanoseconds> timeout;
            if (until) timeout = std::max(*until - now, Clock::duration::zero());
            if (timeout && *timeout == Clock::duration::zero() && read_once) return true;
            if (reader_.has_partial() && (!timeout || *timeout > InputReader::escape_wait)) {
                timeout = InputReader::escape_wait;
            }
            if (reader_.read_some(timeout) == ReadResult::interrupted) redraw_if_asked();
            read_once = true;
        }
    }

    // The X server's held keys, while the terminal's window has the focus
    // and the server answers in time.
    keys::Sampled sample() override {
        if (!x11_) return {};
        return {keys::Sampled::Kind::whole, x11_->held()};
    }

    // The events of what has been read, stamped now; Ctrl+C ends the game
    // as an interrupt would.
    void take_keys(std::vector<keys::Stamped>& keys) {
        const Clock::time_point now = Clock::now();
        reader_.take_events(events_, now);
        for (const InputEvent& event : events_) {
            if (is_interrupt(event)) throw GameEnd{130};
            if (event.kind == InputKind::key) keys.push_back({event.key, now});
        }
        events_.clear();
    }

    void redraw_if_asked() {
        if (modes::take_redraw_request()) frame_.flush(true);
    }

    // While curl runs: Ctrl+C ends the fetch and the game; other keys wait
    // for the next look, a bounded few of them.
    InputSeen look_for_interrupt() {
        if (reader_.read_some(Millis(0)) == ReadResult::ended) return InputSeen::ended;
        reader_.take_events(events_, Clock::now());
        for (const InputEvent& event : events_) {
            if (is_interrupt(event)) return InputSeen::interrupt;
        }
        if (events_.size() > keys::PressQueue::most_presses) {
            events_.erase(events_.begin(), events_.end() - keys::PressQueue::most_presses);
        }
        return InputSeen::nothing;
    }

    bool tty_in_;
    bool tty_out_;
    std::optional<std::string> code_page_;
    Frame frame_;
    InputReader reader_;
    std::vector<InputEvent> events_;  // parsed, not yet given to the keyboard
    LineInput typed_{STDIN_FILENO};
    termios saved_{};
    termios raw_{};
    termios line_{};
    bool have_modes_ = false;
    bool protocol_ = false;
    bool key_modes_ = false;        // the top of the undo stack is the key screens' mode
    std::unique_ptr<X11Keys> x11_;  // held keys from the X server, where it tells them
};

}  // namespace

std::unique_ptr<Terminal> open_platform_terminal(const Settings& settings) {
    return std::make_unique<PosixTerminal>(settings);
}

}  // namespace kf
