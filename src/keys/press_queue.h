// The presses that key waits take, one turn at a time, from every source.
//
// Keys a person presses "together" land some milliseconds apart. So a key
// wait ended by a key-down stays open for a short chord window: key-downs
// within it join the same turn instead of ending the next wait. A release
// ends the window early (a tap is over); a character with no release to
// come is a tap by itself. The keyboard model feeds its key-downs here in the
// order they came and reads the turns back.
#pragma once

#include <bitset>
#include <deque>
#include <optional>

#include "console/terminal.h"

namespace kf::keys {

// Two keys pressed at once by a person land 5 to 50 ms apart; keyboard
// firmwares that tell chords from keys typed one after another give a chord
// 50 ms as well. Longer would slow every turn of a held key for nothing.
constexpr Millis chord_window{50};

// The window a setting asks for (Settings::chord_ms): whole milliseconds
// from 0 (no window) to 1000. Any other value keeps `chord_window`.
Millis chord_window_from(const char* setting);

// A key going down: a press or an auto-repeat.
struct KeyDown {
    int key = 0;             // virtual key; 0 for a key the game never tests
    bool with_ctrl = false;  // Ctrl was down with it
    bool ends_wait = true;   // false for a modifier key by itself (Ctrl, Shift ...)
};

class PressQueue {
  public:
    explicit PressQueue(Millis window = chord_window) : window_(window) {}

    Millis window() const { return window_; }
    // Presses no key wait has taken yet.
    std::size_t queued() const { return queue_.size(); }

    // A game that polls for long without waiting (or a key held through a
    // long sleep) must not pile up presses for ever; the oldest go first.
    static constexpr std::size_t most_presses = 64;

    // Key events in the order they happened, with the time each was read.
    void key_down(const KeyDown& key, Clock::time_point at);
    void key_up(Clock::time_point at);

    // Takes the oldest press for a key wait, and the presses queued within
    // its window after it; false when there is none. The window may still
    // be open: see `open_until`.
    bool take_turn();

    // While the window of the turn just taken is open at `now`: when it
    // closes. The backend reads key events until then, or until this is
    // nullopt (a release ended the window).
    std::optional<Clock::time_point> open_until(Clock::time_point now) const;

    // The keys that went down for the turn last taken: they count as down
    // for the tests right after the wait even when already released, so
    // that a tap shorter than the window is not lost.
    bool pressed(int virtual_key) const;

    // The game blocks again (a sleep, the next wait): the last turn's keys
    // count no more, and no key-down joins it any longer.
    void forget();
    // Every queued press is dropped too: no key wait after this takes a key
    // that went down before it.
    void drop_presses();
    // The queued presses of a key that a look has acted on: one press has
    // one effect, so no later key wait takes them again.
    void spend(int virtual_key);

  private:
    struct Press {
        KeyDown key;
        Clock::time_point at;
        bool released_after = false;  // a key went up after it, before the next press
    };

    bool joins(Clock::time_point at) const { return open_ && at < closes_at_; }
    void add_to_turn(const KeyDown& key);
    void join(const Press& press);

    Millis window_;
    std::deque<Press> queue_;
    bool open_ = false;  // no release has ended the window of the last turn
    Clock::time_point closes_at_{};
    std::bitset<256> turn_keys_;
};

}  // namespace kf::keys
