// W as the jet pack reads it, once a tick.
//
// Where the terminal reports releases, W lifts exactly while it is held.
// Where it sends only presses and auto-repeats, a held W shows as down for a
// moment at its press, then not again until the first repeat, which comes
// 250 to 660 ms after the press on common set-ups. So the press lifts for
// its first two ticks; in the pause after it W lifts one tick in three, which
// against two ticks of falling keeps the player's height; once the repeats
// come W lifts while they keep coming. A tap therefore lifts two ticks, holds
// the height until the longest pause is over, and then lets the player fall;
// a W held down climbs on across the pause.
#pragma once

#include <optional>

#include "console/terminal.h"

namespace kf {

class JetKey {
  public:
    explicit JetKey(bool exact) : exact_(exact) {}

    // Ticks a press lifts before the pause, one lift in this many ticks in
    // the pause, and how long the pause can last.
    static constexpr int press_lifts = 2;
    static constexpr int pause_lift_every = 3;
    static constexpr Millis longest_pause{700};
    // A W seen down this soon after the press is still the press itself.
    static constexpr Millis press_seen_for{200};

    // Once the terminal's repeats have shown the pause before them, the
    // pause lasts that long and this much more (a tick, and the read of the
    // first repeat), so that a tap ends as soon as it can be told.
    static constexpr Millis pause_margin{100};

    // Whether W lifts on this tick; `down` is the key's state now, and
    // `repeat_delay` the auto-repeat's pause where it is known.
    bool lifts(bool down, Clock::time_point now, std::optional<Millis> repeat_delay = std::nullopt);

  private:
    enum class Phase { idle, pressed, pause, repeating };

    bool exact_;
    Phase phase_ = Phase::idle;
    Clock::time_point pressed_at_{};
    int ticks_in_phase_ = 0;
};

}  // namespace kf
