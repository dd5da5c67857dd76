// The player's auto-repeat, learnt from the repeats themselves, on terminals
// that send a held key as a press, a pause and then the same character again
// and again, and never its release.
//
// The pause (the repeat delay) and the gap between repeats (the rate) are
// the keyboard settings of the player's desktop: 250 to 660 ms and 25 to
// 40 Hz on common set-ups. Once they are known, a held key ends when its next
// repeat is overdue, and a press is known to be a tap once the pause is over
// without a repeat; only within the pause after a press is the key's state a
// guess. Pure: fed the characters and the time each was read.
#pragma once

#include <optional>

#include "console/terminal.h"

namespace kf::posix {

class RepeatLearner {
  public:
    // Gaps between repeats are shorter than this (10 Hz, slower than any
    // keyboard's setting); a pause is no shorter than `shortest_delay` and
    // no longer than `longest_delay`.
    static constexpr Millis longest_interval{100};
    static constexpr Millis shortest_delay{150};
    static constexpr Millis longest_delay{1000};
    // The pause assumed after a press before one has been learnt: the
    // longest common setting, and a little more.
    static constexpr Millis unknown_delay{700};

    // One character of a key: its press or one of its auto-repeats, which a
    // terminal without releases sends alike.
    void key(int virtual_key, Clock::time_point read_at);

    enum class Held {
        up,         // not held, or no longer: a tap, or its repeats stopped
        pressed,    // pressed, and still within the pause: held or tapped
        repeating,  // held: its repeats keep coming
    };
    Held held(int virtual_key, Clock::time_point now) const;

    std::optional<Millis> delay() const { return delay_; }
    std::optional<Millis> interval() const { return interval_; }

    // How long a press counts as `pressed` before it is taken for a tap.
    Millis pause_after_press() const;
    // How long after its last repeat a held key counts as held: its next
    // repeat is overdue then.
    Millis repeat_overdue() const;

  private:
    // The key typed last and its characters since its press; a terminal
    // repeats only the key pressed last.
    struct Run {
        int key = 0;
        Clock::time_point pressed_at;
        Clock::time_point last_at;
        int characters = 0;
    };

    bool is_first_repeat(Millis gap) const;
    void learn_interval(Millis gap);

    std::optional<Run> run_;
    std::optional<Millis> delay_;
    std::optional<Millis> interval_;
    std::optional<Millis> delay_seen_;  // the pause of this run, until a repeat confirms it
};

}  // namespace kf::posix
