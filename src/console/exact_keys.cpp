#include "console/exact_keys.h"

namespace kf {
namespace {

std::size_t bit_of(int virtual_key) {
    return static_cast<std::size_t>(virtual_key) & 0xFF;
}

bool in_range(int virtual_key) {
    return virtual_key > 0 && virtual_key < 256;
}

}  // namespace

void ExactKeys::feed(const KeyEvent& key, Clock::time_point read_at) {
    if (key.exact) follow_held(key);
    const bool forgotten = repeats_a_forgotten_press(key);
    if (key.action == KeyAction::release) {
        turns_.key_up(read_at);
    } else if (forgotten) {
        return;
    } else if (!key.modifier) {
        const KeyDown down{key.virtual_key, key.ctrl, true};
        if (key.action == KeyAction::press) went_down(down, read_at);
        turns_.key_down(down, read_at);
        // A plain byte among the events has no release to come: a tap.
        if (!key.exact) turns_.key_up(read_at);
    } else if (key.ctrl_key != CtrlKey::none) {
        const KeyDown down{vk::control, false, false};
        if (key.action == KeyAction::press) went_down(down, read_at);
        turns_.key_down(down, read_at);
    }
}

// A press that joins the turn of a wait counts for that turn's tests; any
// other one is seen by the next look.
void ExactKeys::went_down(const KeyDown& key, Clock::time_point at) {
    if (turns_.open_until(at)) return;
    if (in_range(key.key)) pressed_unseen_.set(bit_of(key.key));
    if (key.with_ctrl) pressed_unseen_.set(vk::control);
}

void ExactKeys::follow_held(const KeyEvent& key) {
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
    if (key.ctrl_key == CtrlKey::none && key.virtual_key != unnamed_key) {
        held_[bit_of(key.virtual_key)] = down;
    }
}

bool ExactKeys::repeats_a_forgotten_press(const KeyEvent& key) {
    const std::size_t code = bit_of(key.virtual_key);
    if (key.action != KeyAction::repeat) held_when_forgotten_[code] = false;
    return key.action == KeyAction::repeat && held_when_forgotten_[code];
}

bool ExactKeys::take_turn() {
    if (!turns_.take_turn()) return false;
    // The wait took the presses before it; its turn's tests see its keys.
    pressed_unseen_.reset();
    shown_.reset();
    return true;
}

bool ExactKeys::held(int virtual_key) const {
    if (virtual_key == vk::control) return left_ctrl_ || other_ctrl_;
    return in_range(virtual_key) && held_[bit_of(virtual_key)];
}

bool ExactKeys::is_down(int virtual_key) {
    shown_ |= pressed_unseen_;
    if (!in_range(virtual_key)) return false;
    const std::size_t bit = bit_of(virtual_key);
    if (held(virtual_key)) {
        pressed_unseen_.reset(bit);  // seen held: its press is no tap to tell of
        return true;
    }
    return turns_.pressed(virtual_key) || pressed_unseen_[bit];
}

void ExactKeys::end_turn() {
    turns_.forget();
    pressed_unseen_ &= ~shown_;
    shown_.reset();
}

void ExactKeys::forget_presses(const std::bitset<256>& also_held) {
    drop_presses();
    held_ |= also_held;
    held_when_forgotten_ = held_;
}

void ExactKeys::drop_presses() {
    turns_.drop_presses();
    pressed_unseen_.reset();
    shown_.reset();
}

}  // namespace kf
