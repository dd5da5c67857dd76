/*
 * A key-down goes to one of two places: into the key set of the current turn while its window is
 * open, else to the back of a bounded queue. Taking a turn moves the front press, and those close
 * behind it, from queue to set. Times come from the caller; no clock is read here.
 */
#include "keys/press_queue.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace kf::keys {
namespace {

constexpr long long longest_window_ms = 1000;

}  // namespace

Millis chord_window_from(const char* setting) {
    if (setting == nullptr || *setting == '\0') return chord_window;
    const char* end = setting + std::strlen(setting);
    long long ms = -1;
    const auto [stop, error] = std::from_chars(setting, end, ms);
    // The whole text must be a number in range: "50ms" stops before its end and "-5" is negative,
    // so both give the default, while "0" is accepted.
    if (error != std::errc() || stop != end || ms < 0 || ms > longest_window_ms) {
        return chord_window;
    }
    return Millis(ms);
}

void PressQueue::key_down(const KeyDown& key, Clock::time_point at) {
    if (joins(at)) {
        add_to_turn(key);
        return;
    }
    if (!key.ends_wait) return;
    queue_.push_back(Press{key, at});
    if (queue_.size() > most_presses) queue_.pop_front();
}

void PressQueue::key_up(Clock::time_point at) {
    if (joins(at)) {
        open_ = false;
    } else if (!queue_.empty()) {
        // Kept with the press, so that the window closes there when a later wait takes it.
        queue_.back().released_after = true;
    }
}

bool PressQueue::take_turn() {
    if (queue_.empty()) return false;
    turn_keys_.reset();
    open_ = true;
    // Counted from the press, not from the wait: with 50 ms and no releases, presses at 0, 30 and
    // 60 make a turn of the first two.
    closes_at_ = queue_.front().at + window_;
    join(queue_.front());
    queue_.pop_front();
    while (!queue_.empty() && joins(queue_.front().at)) {
        join(queue_.front());
        queue_.pop_front();
    }
    return true;
}

void PressQueue::join(const Press& press) {
    add_to_turn(press.key);
    if (press.released_after) open_ = false;
}

void PressQueue::add_to_turn(const KeyDown& key) {
    if (key.key > 0 && key.key < 256) turn_keys_.set(static_cast<std::size_t>(key.key));
    if (key.with_ctrl) turn_keys_.set(vk::control);
}

std::optional<Clock::time_point> PressQueue::open_until(Clock::time_point now) const {
    if (open_ && now < closes_at_) return closes_at_;
    return std::nullopt;
}

bool PressQueue::pressed(int virtual_key) const {
    return virtual_key > 0 && virtual_key < 256 &&
           turn_keys_[static_cast<std::size_t>(virtual_key)];
}

void PressQueue::forget() {
    turn_keys_.reset();
    open_ = false;
}

void PressQueue::spend(int virtual_key) {
    std::erase_if(queue_,
                  [virtual_key](const Press& press) { return press.key.key == virtual_key; });
}

void PressQueue::drop_presses() {
    queue_.clear();
    forget();
}

}  // namespace kf::keys
