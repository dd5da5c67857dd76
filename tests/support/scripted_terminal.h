// The scripted terminal: plays a screen by a script of key presses and typed
// lines on a virtual clock, and keeps a model of what the player sees.
#pragma once

#include <bitset>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/terminal.h"
#include "keys/keyboard.h"
#include "keys/pump.h"

namespace kf::test {

// A set of virtual keys held together.
class Keys {
  public:
    Keys() = default;
    Keys(std::initializer_list<int> codes);
    // "DS" holds D and S; "^Z" holds Ctrl and Z; digits are the digit row.
    static Keys of(std::string_view spelled);
    Keys operator|(const Keys& other) const;
    Keys without(const Keys& other) const;  // the keys of this set not in the other
    bool has(int code) const { return code >= 0 && code < 256 && bits_[code]; }
    bool empty() const { return bits_.none(); }

  private:
    std::bitset<256> bits_;
};

// One key press of the script: the keys held at the key-down that ends a
// wait, and later changes to the held set at times counted from that
// key-down, in time order. Ctrl is a modifier and ends no wait: with Ctrl
// alone held, the next key that goes down in the changes ends it; with no
// such key, or nothing held, a key the game does not test was tapped. The
// terminal reports releases: keys that go down within the chord window join
// the wait's turn, a release closes the window, and a key that goes down
// after it ends the next wait. Without releases the same script comes as the
// characters a terminal would send: a character for each key that goes down
// (Ctrl with a letter as the letter's control character), then the
// auto-repeats of a key held, and nothing when a key goes up. A key that goes
// down by a change is pressed as
// on a real terminal: the press and then its auto-repeats while it stays
// down are queued, and the next key waits take them, oldest first, before
// the script's next press.
struct Press {
    Keys held;
    std::vector<std::pair<Millis, Keys>> then;
};

struct Cell {
    std::string glyph = " ";  // one character; "" for the right half of a wide one
    Attr attribute = 0x7;
};

// A run of text written in one attribute.
struct ColourRun {
    Attr attribute;
    std::string text;
    bool operator==(const ColourRun&) const = default;
};

// A text cut at its line breaks, as it stands on screen.
std::vector<std::string> lines_of(std::string_view text);
// The cells of a screen, row by row.
using Rows = std::vector<std::vector<Cell>>;
// The rows as text without trailing blanks, the empty rows at the end left out.
std::vector<std::string> lines_of(const Rows& rows);
// The cell at a row and column; a blank default cell off screen.
Cell cell_of(const Rows& rows, int row, int column);

// A screen as it stood when it was cleared, and when that was.
struct KeptScreen {
    Clock::time_point cleared_at;
    Rows rows;
};

// Thrown by wait_key when the script has no press left: the screen under test
// would have gone on waiting.
struct ScriptExhausted {};

class ScriptedTerminal : public Terminal, private keys::Source {
  public:
    static constexpr int width = 120;
    // Auto-repeat of a key held down by a timed change, and the most presses
    // the queue keeps (the oldest go first), as the real terminals have them.
    static constexpr Millis repeat_delay{500};
    static constexpr Millis repeat_period{33};
    static constexpr std::size_t most_queued = keys::PressQueue::most_presses;

    ScriptedTerminal();
    ~ScriptedTerminal() override;

    // The script.
    ScriptedTerminal& press(std::string_view spelled,
                            std::vector<std::pair<Millis, Keys>> then = {});
    ScriptedTerminal& press(Press press);
    ScriptedTerminal& type(std::string line);
    std::size_t presses_left() const { return presses_.size(); }
    // The chord window, `chord_window` unless a test sets it.
    void set_chord_window(Millis window);
    // Presses made by timed changes that no key wait has taken yet.
    std::size_t presses_queued() {
        pump_.look();
        return keyboard_.queued();
    }
    // A terminal that sends the characters typed but no releases.
    void without_releases();
    // Keeps the screen as it is at each clear, for screens that redraw
    // without waiting.
    void keep_screens() { keeping_ = true; }
    const std::vector<KeptScreen>& kept_screens() const { return kept_; }
    // A slow terminal: each clear takes this long on the virtual clock.
    void clear_takes(Millis duration) { clear_takes_ = duration; }
    // The game stands still for this long within the sleep under way (or
    // the next one), as when it is stopped; with `away`, the terminal knows
    // (a resume after a stop, a page shown again) and was_away says so.
    void stall(Millis length, bool away) {
        stall_ += length;
        stall_away_ = stall_away_ || away;
    }

    // What the player sees now: screen rows without trailing blanks.
    std::vector<std::string> lines() const;
    std::string screen() const;  // the rows joined by line breaks
    bool shows(std::string_view needle) const;
    // The cell at a screen row and column; a blank default cell off screen.
    Cell cell_at(int row, int column) const;
    // The attribute of the first place the needle stands on screen, when all
    // its cells share one.
    std::optional<Attr> attribute_of(std::string_view needle) const;
    // Everything written since the start, in colour runs, clears included.
    const std::vector<ColourRun>& runs() const { return runs_; }
    std::string output() const;  // all text written since the start
    // Colour runs since the last clear.
    std::vector<ColourRun> runs_since_clear() const;

    const std::vector<Millis>& sleeps() const { return sleeps_; }
    Millis total_slept() const;
    Clock::time_point start() const { return start_; }
    int clears() const { return clears_; }
    Attr attribute() const { return attribute_; }
    bool cursor_visible() const { return cursor_visible_; }
    const std::vector<std::pair<std::string, std::string>>& notices() const { return notices_; }
    const std::vector<std::string>& opened() const { return opened_; }
    std::function<bool(const std::string& address, const std::string& file)> on_fetch;
    // Called at each sleep before the clock moves, with the screen as it
    // stands: a test can look at frames that a sleep ends.
    std::function<void(Millis)> on_sleep;
    std::vector<std::string> fetched;

    // Terminal
    void set_attribute(Attr attribute) override;
    void write(std::string_view text) override;
    void clear() override;
    void show_cursor(bool visible) override { cursor_visible_ = visible; }
    void wait_key() override;
    bool key_down(int virtual_key) override;
    void forget_presses() override;
    bool keys_exact() override { return pump_.exact(); }
    Clock::time_point now() override { return now_; }
    void sleep_until(Clock::time_point deadline) override;
    bool was_away() override { return std::exchange(away_, false); }
    std::optional<std::string> read_line() override;
    void message_box(std::string_view text, std::string_view caption) override;
    void open_address(const std::string& address) override { opened_.push_back(address); }
    bool fetch(const std::string& address, const std::string& file) override;

  private:
    // The script as the keys' source.
    bool read(std::optional<Clock::time_point> until, keys::Waiting why,
              std::vector<keys::Stamped>& keys) override;

    void put_character(std::string_view character);
    void apply_due_changes();
    void apply(Clock::time_point at, const Keys& held);
    // One key event for the key model, Ctrl held with it or not.
    void feed(KeyAction action, int code, bool ctrl, Clock::time_point at);
    bool key_down_to_come() const;
    void next_key_down();
    void start_next_press();
    void repeat_until(Clock::time_point until);

    std::deque<Press> presses_;
    std::deque<std::string> typed_;
    Keys held_;
    std::deque<std::pair<Clock::time_point, Keys>> changes_;
    keys::Keyboard keyboard_{keys::Reports::releases};
    keys::Pump pump_{*this, keyboard_};
    std::vector<keys::Stamped> arrived_;  // key events of the script not read yet
    // While a key that a change pressed stays down: the key, and when it
    // repeats next.
    int repeating_ = 0;
    std::optional<Clock::time_point> next_repeat_;
    bool releases_ = true;

    Rows rows_;
    bool keeping_ = false;
    std::vector<KeptScreen> kept_;
    Millis clear_takes_{0};
    int row_ = 0;
    int column_ = 0;
    Attr attribute_ = 0x7;
    std::vector<ColourRun> runs_;
    std::size_t runs_at_clear_ = 0;

    Clock::time_point start_;
    Clock::time_point now_;
    Millis stall_{0};
    bool stall_away_ = false;
    bool away_ = false;
    std::vector<Millis> sleeps_;
    int clears_ = 0;
    bool cursor_visible_ = true;
    std::vector<std::pair<std::string, std::string>> notices_;
    std::vector<std::string> opened_;
};

}  // namespace kf::test
