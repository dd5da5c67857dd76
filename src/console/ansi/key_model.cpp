#include "console/ansi/key_model.h"

#include <algorithm>

namespace kf::posix {

void KeyModel::feed(const KeyEvent& key, Clock::time_point read_at, bool polling) {
    if (exact_) {
        exact_keys_.feed(key, read_at);
        return;
    }
    if (key.action == KeyAction::release || key.modifier) return;
    Press press{key.virtual_key, key.ctrl, polling, read_at};
    repeats_.key(key.virtual_key, read_at);
    presses_.push_back(press);
    if (presses_.size() > PressQueue::most_presses) presses_.pop_front();
    if (polling) polled_.push_back(press);
}

bool KeyModel::take_press(Clock::time_point now) {
    if (exact_) return exact_keys_.take_turn();
    if (presses_.empty()) return false;
    Press taken = presses_.front();
    presses_.pop_front();
    taken.read_at = now;
    ended_wait_ = taken;
    polled_.clear();
    return true;
}

bool KeyModel::is_down(int virtual_key, Clock::time_point now) {
    if (!exact_) return legacy_down(virtual_key, now, false);
    return exact_keys_.is_down(virtual_key);
}

bool KeyModel::pressed(int virtual_key, Clock::time_point now) {
    if (exact_) return is_down(virtual_key, now);
    return legacy_down(virtual_key, now, true);
}

bool KeyModel::legacy_down(int virtual_key, Clock::time_point now, bool once) {
    const auto fresh = [now](const Press& press) { return now - press.read_at <= hold; };
    // A polled key is held until its next repeat is overdue, once the rate
    // of the repeats is known.
    const Millis polled_hold =
        repeats_.interval() ? std::min(hold, repeats_.repeat_overdue()) : hold;
    std::erase_if(polled_, [&](const Press& press) { return now - press.read_at > polled_hold; });
    if (ended_wait_ && fresh(*ended_wait_)) {
        // The tests of the turn that the last wait began: keys typed ahead of
        // the game stay in the queue, each for a wait and a turn of its own.
        return ended_wait_->covers(virtual_key);
    }
    bool down = false;
    for (Press& press : polled_) {
        if (!press.covers(virtual_key)) continue;
        bool& looked = virtual_key == vk::control ? press.ctrl_looked_at : press.looked_at;
        if (once && looked) continue;
        looked = true;
        down = true;
        // The poll acted on this press: no later key wait takes it again.
        std::erase_if(presses_, [&](const Press& queued) {
            return queued.polled && queued.read_at == press.read_at &&
                   queued.virtual_key == press.virtual_key && queued.ctrl == press.ctrl;
        });
    }
    return down;
}

void KeyModel::forget_presses() {
    presses_.clear();
    polled_.clear();
    exact_keys_.forget_presses();
}

}  // namespace kf::posix
