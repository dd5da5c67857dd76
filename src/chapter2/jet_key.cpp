/*
 * Unless exact_ is set, turns the key state of each tick into lift or fall by way of four phases.
 * The checks run in phase order, so one tick can pass through several.
 */
#include "chapter2/jet_key.h"

namespace kf {

bool JetKey::lifts(bool down, Clock::time_point now, std::optional<Millis> repeat_delay) {
    if (exact_) return down;
    const Millis pause = repeat_delay ? *repeat_delay + pause_margin : longest_pause;
    if (phase_ == Phase::pause && now - pressed_at_ > pause) phase_ = Phase::idle;
    if (phase_ == Phase::repeating && !down) phase_ = Phase::idle;
    if (phase_ == Phase::idle) {
        if (!down) return false;
        phase_ = Phase::pressed;
        pressed_at_ = now;
        ticks_in_phase_ = 0;
    }
    if (phase_ == Phase::pressed) {
        if (++ticks_in_phase_ <= press_lifts) return true;
        phase_ = Phase::pause;
        ticks_in_phase_ = 0;
    }
    if (phase_ == Phase::pause) {
        if (!down || now - pressed_at_ <= press_seen_for) {
            // Counted from 1, pause ticks 1 and 2 give false and tick 3 lifts.
            return ++ticks_in_phase_ % pause_lift_every == 0;
        }
        phase_ = Phase::repeating;
    }
    return true;
}

}  // namespace kf
