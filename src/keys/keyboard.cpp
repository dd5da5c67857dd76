#include "keys/keyboard.h"

namespace kf::keys {
namespace {

std::size_t bit_of(int virtual_key) {
    return static_cast<std::size_t>(virtual_key) & 0xFF;
}

bool in_range(int virtual_key) {
    return virtual_key > 0 && virtual_key < 256;
}

}  // namespace

Keyboard::Keyboard(Reports reports, Millis chord) : reports_(reports), turns_(chord) {}

void Keyboard::arrived(std::span<const Stamped> keys, const Sampled& sampled,
                       Clock::time_point at) {
    bool turn_key_let_go = false;
    if (sampled.kind == Sampled::Kind::whole) {
        if (sampled.down) {
            sampled_ = true;
            turn_key_let_go = settle_releases(*sampled.down);
        } else {
            lose_sample();
        }
    }
    for (const Stamped& key : keys) {
        if (key.key.exact) {
            feed_event(key.key, key.at);
        } else {
            feed_character(key.key, key.at);
        }
    }
    if (sampled.kind == Sampled::Kind::whole && sampled.down) {
        take_sample(*sampled.down, at, turn_key_let_go);
    }
    if (sampled.kind == Sampled::Kind::extra && sampled.down) live_ = *sampled.down;
}

void Keyboard::feed_event(const KeyEvent& event, Clock::time_point at) {
    // A key-down of a key already down is its auto-repeat, where a source
    // does not tell the two apart.
    KeyEvent key = event;
    if (key.action == KeyAction::press && !key.modifier && key.virtual_key != unnamed_key &&
        held(key.virtual_key)) {
        key.action = KeyAction::repeat;
    }
    if (key.action == KeyAction::press && key.ctrl_key != CtrlKey::none &&
        (key.ctrl_key == CtrlKey::left ? left_ctrl_ : other_ctrl_)) {
        key.action = KeyAction::repeat;
    }
    follow_held(key);
    const bool forgotten = repeats_a_forgotten_press(key);
    if (key.action == KeyAction::release) {
        turns_.key_up(at);
    } else if (forgotten) {
        return;
    } else if (!key.modifier) {
        went_down(KeyDown{key.virtual_key, key.ctrl, true}, key.action == KeyAction::press, at);
    } else if (key.ctrl_key != CtrlKey::none) {
        went_down(KeyDown{vk::control, false, false}, key.action == KeyAction::press, at);
    }
}

// A character: a press or an auto-repeat, told apart by the sampled state
// where there is one, else by nothing: each is a key-down with no release to
// come, which the looks after it see once.
void Keyboard::feed_character(const KeyEvent& key, Clock::time_point at) {
    if (key.action == KeyAction::release || key.modifier) return;
    const int code = key.virtual_key;
    const bool continues_run = repeats_.key(code, at);
    if (forgotten_run_ != 0) {
        // The auto-repeat of a key held when the presses were forgotten.
        if (code == forgotten_run_ && continues_run) return;
        forgotten_run_ = 0;
    }
    const KeyDown down{code, key.ctrl, true};
    if (sampled_) {
        since_sample_.set(bit_of(code));
        KeyEvent event = key;
        if (in_range(code) && held_[bit_of(code)]) event.action = KeyAction::repeat;
        if (repeats_a_forgotten_press(event)) return;
        went_down(down, event.action == KeyAction::press, at);
        return;
    }
    went_down(down, true, at);
    turns_.key_up(at);
}

// A press that joins the turn of a wait counts for that turn's tests; one
// made while the game looks without waiting is seen by the next look.
void Keyboard::went_down(const KeyDown& key, bool press, Clock::time_point at) {
    if (press && !in_turn_ && !turns_.open_until(at)) {
        if (in_range(key.key)) pressed_unseen_.set(bit_of(key.key));
        if (key.with_ctrl) pressed_unseen_.set(vk::control);
    }
    turns_.key_down(key, at);
}

void Keyboard::follow_held(const KeyEvent& key) {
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

bool Keyboard::repeats_a_forgotten_press(const KeyEvent& key) {
    const std::size_t code = bit_of(key.virtual_key);
    if (key.action != KeyAction::repeat) held_when_forgotten_[code] = false;
    return key.action == KeyAction::repeat && held_when_forgotten_[code];
}

// Keys held at the last look and up now went up since, before the
// characters read with this sample as likely as after them: they leave the
// held set first, so that a key pressed anew is a press. Only a key of the
// turn under way ends its chord window by going up; true when one did.
bool Keyboard::settle_releases(const KeySet& down) {
    KeySet letters = down;
    letters.reset(vk::control);
    const KeySet went_up = held_ & ~letters;
    bool ends_window = other_ctrl_ && !down[vk::control] && turns_.pressed(vk::control);
    for (int code = 1; code < 256; ++code) {
        if (went_up[static_cast<std::size_t>(code)] && turns_.pressed(code)) ends_window = true;
    }
    held_ &= letters;
    held_when_forgotten_ &= letters;
    if (!down[vk::control]) left_ctrl_ = other_ctrl_ = false;
    return ends_window;
}

// The sampled keys down are the held set; a character whose key is up again
// by the sample was a tap, and ends a chord window, as a release does.
void Keyboard::take_sample(const KeySet& down, Clock::time_point at, bool turn_key_let_go) {
    KeySet letters = down;
    letters.reset(vk::control);
    if (turn_key_let_go || (since_sample_ & ~letters).any()) turns_.key_up(at);
    held_ = letters;
    left_ctrl_ = false;
    other_ctrl_ = down[vk::control];
    held_when_forgotten_ &= letters;
    since_sample_.reset();
}

// No release will be told any more: what the sample held is held no more.
void Keyboard::lose_sample() {
    if (sampled_) {
        held_.reset();
        left_ctrl_ = other_ctrl_ = false;
    }
    sampled_ = false;
    since_sample_.reset();
}

bool Keyboard::take_turn() {
    if (!turns_.take_turn()) return false;
    // The wait took the presses before it; its turn's tests see its keys.
    pressed_unseen_.reset();
    shown_.reset();
    in_turn_ = true;
    return true;
}

bool Keyboard::held(int virtual_key) const {
    if (virtual_key == vk::control) return left_ctrl_ || other_ctrl_ || live_[vk::control];
    return in_range(virtual_key) && (held_[bit_of(virtual_key)] || live_[bit_of(virtual_key)]);
}

bool Keyboard::is_down(int virtual_key) {
    shown_ |= pressed_unseen_;
    if (!in_range(virtual_key)) return false;
    const std::size_t bit = bit_of(virtual_key);
    if (held(virtual_key)) {
        pressed_unseen_.reset(bit);  // seen held: its press is no tap to tell of
        spend(virtual_key);
        return true;
    }
    if (turns_.pressed(virtual_key)) return true;
    if (!pressed_unseen_[bit]) return false;
    spend(virtual_key);
    return true;
}

// Outside a turn a look acts on the presses it sees; within one, a key
// pressed after the wait is a turn of its own, typed ahead.
void Keyboard::spend(int virtual_key) {
    if (!in_turn_) turns_.spend(virtual_key);
}

void Keyboard::end_turn() {
    turns_.forget();
    in_turn_ = false;
    pressed_unseen_ &= ~shown_;
    shown_.reset();
}

void Keyboard::forget_presses() {
    drop_presses();
    held_when_forgotten_ = held_ | live_;
    forgotten_run_ = repeats_.last_key();
}

void Keyboard::drop_presses() {
    turns_.drop_presses();
    in_turn_ = false;
    pressed_unseen_.reset();
    shown_.reset();
}

}  // namespace kf::keys
