// The player's auto-repeat, learnt from the repeats themselves, on terminals
// that send a held key as a press, a pause and then the same character again
// and again, and never its release.
//
// The pause (the repeat delay) and the gap between repeats (the interval)
// are the keyboard settings of the player's desktop: 250 to 660 ms and 25 to
// 40 Hz on common set-ups. They are learnt only from a run of characters of
// one key at a steady interval quicker than any person types, so that taps,
// however they fall, never pass for repeats. Pure: fed the characters and
// the time each arrived.
#pragma once

#include <optional>

#include "console/terminal.h"

namespace kf::keys {

class RepeatLearner {
  public:
    // Repeats come quicker than this (about 14 Hz, slower than any
    // keyboard's setting, quicker than a person taps); a pause is no shorter
    // than `shortest_delay` and no longer than `longest_delay`.
    static constexpr Millis longest_interval{70};
    static constexpr Millis shortest_delay{150};
    static constexpr Millis longest_delay{1000};
    // Steady gaps after the pause before a run counts as auto-repeat.
    static constexpr int steady_gaps = 3;

    // One character of a key: its press or one of its auto-repeats, which
    // such a terminal sends alike. True when it may continue the run of the
    // key typed before it (a repeat of a key still held, as far as can be
    // told: within the pause, or at the run's interval).
    bool key(int virtual_key, Clock::time_point at);

    std::optional<Millis> delay() const { return delay_; }
    std::optional<Millis> interval() const { return interval_; }
    // The key typed last: the only one a terminal repeats.
    int last_key() const { return run_ ? run_->key : 0; }

  private:
    struct Run {
        int key = 0;
        Clock::time_point last_at;
        int characters = 0;
        Millis pause{0};       // the gap after the first character
        Millis gaps_total{0};  // of the gaps after the pause
        int steady = 0;        // gaps after the pause, all near their mean
    };

    bool continues(const Run& run, Millis gap) const;
    void follow(Run& run, Millis gap);

    std::optional<Run> run_;
    std::optional<Millis> delay_;
    std::optional<Millis> interval_;
};

}  // namespace kf::keys
