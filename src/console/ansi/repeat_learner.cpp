#include "console/ansi/repeat_learner.h"

#include <algorithm>

namespace kf::posix {
namespace {

// A level polls every 50 ms: a held key must stay down from one character
// to the next poll, whatever the rate.
constexpr Millis shortest_overdue{60};

Millis whole_millis(Clock::duration duration) {
    return std::chrono::floor<Millis>(duration);
}

}  // namespace

void RepeatLearner::key(int virtual_key, Clock::time_point read_at) {
    if (run_ && run_->key == virtual_key) {
        const Millis gap = whole_millis(read_at - run_->last_at);
        const bool repeat = run_->characters == 1
                                ? is_first_repeat(gap)
                                : gap < longest_interval && gap <= repeat_overdue();
        if (repeat) {
            if (run_->characters == 1) {
                delay_seen_ = gap;
            } else {
                // A second repeat as quick as repeats come: the pause before
                // the first was the delay, not a second press.
                if (run_->characters == 2 && delay_seen_) delay_ = delay_seen_;
                learn_interval(gap);
            }
            run_->last_at = read_at;
            ++run_->characters;
            return;
        }
    }
    run_ = Run{virtual_key, read_at, read_at, 1};
    delay_seen_.reset();
}

bool RepeatLearner::is_first_repeat(Millis gap) const {
    if (gap < shortest_delay || gap > longest_delay) return false;
    if (!delay_) return true;
    // Once the delay is known a second press is told apart by its pause.
    const Millis off = gap > *delay_ ? gap - *delay_ : *delay_ - gap;
    return off <= std::max(Millis(40), *delay_ / 5);
}

void RepeatLearner::learn_interval(Millis gap) {
    interval_ = interval_ ? (*interval_ * 3 + gap) / 4 : gap;
}

Millis RepeatLearner::repeat_overdue() const {
    if (!interval_) return longest_interval;
    return std::max(*interval_ * 2, shortest_overdue);
}

Millis RepeatLearner::pause_after_press() const {
    return delay_ ? *delay_ + repeat_overdue() : unknown_delay;
}

RepeatLearner::Held RepeatLearner::held(int virtual_key, Clock::time_point now) const {
    if (!run_ || run_->key != virtual_key) return Held::up;
    if (run_->characters == 1) {
        return now - run_->pressed_at <= pause_after_press() ? Held::pressed : Held::up;
    }
    return now - run_->last_at <= repeat_overdue() ? Held::repeating : Held::up;
}

}  // namespace kf::posix
