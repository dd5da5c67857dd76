/*
 * Input moves from a source into the keyboard model, which then answers the key tests. Each pull
 * reads, samples and feeds, in that order. Waits and sleeps end the previous turn before they
 * pull.
 */
#include "keys/pump.h"

#include <algorithm>

namespace kf::keys {

bool Pump::pull(std::optional<Clock::time_point> until, Waiting why, bool sample) {
    arrived_.clear();
    const bool more = source_.read(until, why, arrived_);
    const Sampled sampled = sample || !arrived_.empty() ? source_.sample() : Sampled{};
    keyboard_.arrived(arrived_, sampled, source_.now());
    return more;
}

void Pump::wait_key() {
    keyboard_.end_turn();
    bool more = pull(source_.now(), Waiting::for_keys, false);
    while (!keyboard_.take_turn()) {
        // Checked only after no turn could be taken, so presses read just before the input ended
        // still serve waits.
        if (!more) throw GameEnd{0};
        more = pull(std::nullopt, Waiting::for_keys, false);
    }
    // Keys pressed with the one that ended the wait join its turn while the
    // window is open; a release closes it early.
    while (const auto closes = keyboard_.chord_open_until(source_.now())) {
        const bool sampling = keyboard_.sampling();
        // Sampled keys bring no release events, so the window is watched in short steps.
        const Clock::time_point until =
            sampling ? std::min(*closes, source_.now() + sample_step) : *closes;
        // The turn is already taken: its keys can still be tested.
        if (!pull(until, Waiting::for_keys, sampling)) return;
    }
}

bool Pump::key_down(int virtual_key) {
    look();
    return keyboard_.is_down(virtual_key);
}

void Pump::sleep_until(Clock::time_point deadline) {
    keyboard_.end_turn();
    while (source_.now() < deadline) pull(deadline, Waiting::asleep, false);
}

void Pump::forget_presses() {
    look();
    keyboard_.forget_presses();
}

void Pump::drop_presses() {
    look();
    keyboard_.drop_presses();
}

bool Pump::exact() {
    look();
    return keyboard_.exact();
}

}  // namespace kf::keys
