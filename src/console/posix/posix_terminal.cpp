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

#include "console/ansi/encoding.h"
#include "console/ansi/frame.h"
#include "console/ansi/key_model.h"
#include "console/ansi/notice_box.h"
#include "console/ansi/palette.h"
#include "console/ansi/sequences.h"
#include "console/platform.h"
#include "console/posix/input_reader.h"
#include "console/posix/keyboard_protocol.h"
#include "console/posix/line_input.h"
#include "console/posix/modes.h"
#include "console/posix/spawn.h"
#include "console/posix/x11_keys.h"
#include "console/press_queue.h"
#include "console/text.h"
#include "console/whole_file.h"

namespace kf {
namespace {

using namespace posix;

// Long enough for a terminal that has just started with the game as its
// command; a terminal that answers nothing at all waits this once.
constexpr Millis probe_limit{2000};
constexpr Millis fetch_limit{5000};
// A turn tests several keys within microseconds: one question to the X
// server serves them all.
constexpr Millis server_answer_kept{1};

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

class PosixTerminal : public Terminal {
  public:
    PosixTerminal()
        : tty_in_(isatty(STDIN_FILENO) == 1),
          tty_out_(isatty(STDOUT_FILENO) == 1),
          code_page_(double_byte_code_page(locale_codeset())),
          frame_([](std::string_view bytes) { write_all(STDOUT_FILENO, bytes); }, code_page_,
                 tty_out_),
          reader_(STDIN_FILENO),
          model_(false) {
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
                               differences_wanted());
        }
        key_modes_ = have_modes_ && tty_out_;
        if (key_modes_ && !protocol_) x11_ = X11Keys::from_environment();
        if (key_modes_) push_key_modes();
        model_ = KeyModel(protocol_, chord_window_setting());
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

    void wait_key() override {
        flush();
        model_.end_turn();
        for (;;) {
            deliver(false);
            if (model_.take_press(Clock::now())) {
                wait_for_chord();
                return;
            }
            if (reader_.ended()) throw GameEnd{0};
            std::optional<Millis> timeout;
            if (reader_.has_partial()) timeout = InputReader::escape_wait;
            if (reader_.read_some(timeout) == ReadResult::interrupted) redraw_if_asked();
        }
    }

    // Where the X server tells the keys held, a key is down while it is
    // held there, and also for the tests that its press counts in (a tap
    // quicker than the game's look).
    bool key_down(int virtual_key) override {
        read_waiting_input();
        const std::optional<std::bitset<256>> held = server_held();
        if (!held) return model_.is_down(virtual_key, Clock::now());
        const bool down =
            virtual_key >= 0 && virtual_key < 256 && (*held)[static_cast<std::size_t>(virtual_key)];
        return model_.pressed(virtual_key, Clock::now()) || down;
    }

    // What the terminal has sent so far is read first, so that it is
    // forgotten too.
    void forget_presses() override {
        read_waiting_input();
        model_.forget_presses();
    }

    bool reports_releases() override { return protocol_ || x11_ != nullptr; }
    std::optional<Millis> key_repeat_delay() override { return model_.repeat_delay(); }

    Clock::time_point now() override { return Clock::now(); }
    bool was_away() override { return modes::take_resumed(); }

    void sleep_until(Clock::time_point deadline) override {
        flush();
        model_.end_turn();
        // Input is read while sleeping, so that Ctrl+C ends the game at once;
        // the keys themselves count when the game next looks at them.
        for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
            const auto whole = std::chrono::floor<Millis>(deadline - now);
            if (reader_.ended() || whole < Millis(1)) {
                std::this_thread::sleep_until(deadline);
                continue;
            }
            const ReadResult result = reader_.read_some(whole);
            if (result == ReadResult::interrupted) redraw_if_asked();
            if (result == ReadResult::bytes) collect();
        }
    }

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
            const std::string shown =
                code_page_ ? whole_to_utf8(typed.echo, *code_page_) : typed.echo;
            if (!shown.empty()) frame_.write_now(frame_.encode(text::shown_as_text(shown)));
        } else {
            typed_.read_ahead(unread);
        }
        if (have_modes_) modes::push(modes::Change::of_modes(&line_, &raw_, false));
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

    void flush() { frame_.flush(modes::take_redraw_request()); }

    // The server's held keys, asked once for the tests of one moment.
    std::optional<std::bitset<256>> server_held() {
        if (!x11_) return std::nullopt;
        const Clock::time_point now = Clock::now();
        if (!server_asked_at_ || now - *server_asked_at_ > server_answer_kept) {
            server_held_ = x11_->held();
            server_asked_at_ = now;
        }
        return server_held_;
    }

    // Keys pressed with the one that ended a wait join its turn while the
    // chord window is open; a release closes it early.
    void wait_for_chord() {
        while (const auto closes = model_.chord_open_until(Clock::now())) {
            const ReadResult result = reader_.read_some(*closes - Clock::now());
            if (result == ReadResult::ended) return;
            if (result == ReadResult::interrupted) redraw_if_asked();
            deliver(false);
        }
    }

    // Reads what input is there without waiting, as keys read while polling.
    void read_waiting_input() {
        for (;;) {
            const ReadResult result = reader_.read_some(Millis(0));
            if (result == ReadResult::interrupted) continue;
            if (result != ReadResult::bytes) break;
        }
        deliver(true);
    }

    void redraw_if_asked() {
        if (modes::take_redraw_request()) frame_.flush(true);
    }

    // Parses what has been read; true when it holds Ctrl+C.
    bool interrupt_read() {
        reader_.take_events(events_, Clock::now());
        for (const InputEvent& event : events_) {
            if (is_interrupt(event)) return true;
        }
        return false;
    }

    // Ctrl+C ends the game as an interrupt would.
    void collect() {
        if (interrupt_read()) throw GameEnd{130};
    }

    InputSeen look_for_interrupt() {
        if (reader_.read_some(Millis(0)) == ReadResult::ended) return InputSeen::ended;
        return interrupt_read() ? InputSeen::interrupt : InputSeen::nothing;
    }

    void deliver(bool polling) {
        collect();
        const Clock::time_point now = Clock::now();
        for (const InputEvent& event : events_) {
            if (event.kind == InputKind::key) model_.feed(event.key, now, polling);
        }
        events_.clear();
    }

    bool tty_in_;
    bool tty_out_;
    std::optional<std::string> code_page_;
    Frame frame_;
    InputReader reader_;
    KeyModel model_;
    std::vector<InputEvent> events_;  // read, not yet given to the key model
    LineInput typed_{STDIN_FILENO};
    termios saved_{};
    termios raw_{};
    termios line_{};
    bool have_modes_ = false;
    bool protocol_ = false;
    bool key_modes_ = false;        // the top of the undo stack is the key screens' mode
    std::unique_ptr<X11Keys> x11_;  // held keys from the X server, where it tells them
    std::optional<std::bitset<256>> server_held_;
    std::optional<Clock::time_point> server_asked_at_;
};

}  // namespace

std::unique_ptr<Terminal> open_platform_terminal() {
    return std::make_unique<PosixTerminal>();
}

}  // namespace kf
