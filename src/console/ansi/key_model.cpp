#include "console/ansi/key_model.h"

#include <algorithm>

namespace kf::posix {

void KeyModel::feed(const KeyEvent& key, Clock::time_point read_at, bool polling) {
    if (exact_) {
        feed_exact(key, read_at);
        return;
    }
    if (key.action == KeyAction::release || key.modifier) return;
    Press press{key.virtual_key, key.ctrl, polling, read_at};
    presses_.push_back(press);
    if (presses_.size() > PressQueue::most_presses) presses_.pop_front();
    if (polling) polled_.push_back(press);
}

void KeyModel::feed_exact(const KeyEvent& key, Clock::time_point read_at) {
    if (key.exact) follow_held(key);
    const bool forgotten = repeats_a_forgotten_press(key);
    if (key.action == KeyAction::release) {
        turns_.key_up(read_at);
    } else if (forgotten) {
        return;
    } else if (!key.modifier) {
        turns_.key_down(KeyDown{key.virtual_key, key.ctrl, true}, read_at);
        // A plain byte among the events has no release to come: a tap.
        if (!key.exact) turns_.key_up(read_at);
    } else if (key.ctrl_key != CtrlKey::none) {
        turns_.key_down(KeyDown{vk::control, false, false}, read_at);
    }
}

void KeyModel::follow_held(const KeyEvent& key) {
    const bool down = key.action != KeyAction::release;
    if (key.ctrl_key == CtrlKey::left) {
        left_ctrl_ = down;
    } else if (key.ctrl_key == CtrlKey::right) {
        other_ctrl_ = down;
    } else if (!key.ctrl) {
        // Every event carries the modifiers held at its moment.
        left_ctrl_ = other_ctrl_ = false;
    } else if (!left_ctrl_ && !other_ctrl_) {
        other_ctrl_ = true;
    }
    if (key.ctrl_key == CtrlKey::none && key.virtual_key != other_key::unnamed) {
        held_[static_cast<std::size_t>(key.virtual_key) & 0xFF] = down;
    }
}

bool KeyModel::take_press(Clock::time_point now) {
    if (exact_) return turns_.take_turn();
    if (presses_.empty()) return false;
    Press taken = presses_.front();
    presses_.pop_front();
    taken.read_at = now;
    ended_wait_ = taken;
    polled_.clear();
    return true;
}

bool KeyModel::is_down(int virtual_key, Clock::time_point now) {
    if (!exact_) return legacy_down(virtual_key, now);
    if (turns_.pressed(virtual_key)) return true;
    if (virtual_key == vk::control) return left_ctrl_ || other_ctrl_;
    return virtual_key >= 0 && virtual_key < 256 && held_[static_cast<std::size_t>(virtual_key)];
}

bool KeyModel::legacy_down(int virtual_key, Clock::time_point now) {
    const auto fresh = [now](const Press& press) { return now - press.read_at <= hold; };
    std::erase_if(polled_, [&](const Press& press) { return !fresh(press); });
    if (ended_wait_ && fresh(*ended_wait_)) {
        // The tests of the turn that the last wait began: keys typed ahead of
        // the game stay in the queue, each for a wait and a turn of its own.
        return ended_wait_->covers(virtual_key);
    }
    bool down = false;
    for (const Press& press : polled_) {
        if (!press.covers(virtual_key)) continue;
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
    turns_.drop_presses();
    held_when_forgotten_ = held_;
}

bool KeyModel::repeats_a_forgotten_press(const KeyEvent& key) {
    const std::size_t code = static_cast<std::size_t>(key.virtual_key) & 0xFF;
    if (key.action != KeyAction::repeat) held_when_forgotten_[code] = false;
    return key.action == KeyAction::repeat && held_when_forgotten_[code];
}

}  // namespace kf::posix
