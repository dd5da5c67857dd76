/*
 * Groups the characters typed into runs of one key and measures the pause and interval of a run
 * that holds steady. For each character, key() asks continues() whether the gap fits the current
 * run; if so follow() records it, otherwise a new run starts here. Learnt values outlast the run
 * they came from.
 */
#include "keys/repeat_learner.h"

#include <algorithm>

namespace kf::keys {
namespace {

Millis whole_millis(Clock::duration duration) {
    return std::chrono::floor<Millis>(duration);
}

Millis distance(Millis a, Millis b) {
    return a > b ? a - b : b - a;
}

}  // namespace

bool RepeatLearner::key(int virtual_key, Clock::time_point at) {
    if (run_ && run_->key == virtual_key) {
        const Millis gap = whole_millis(at - run_->last_at);
        if (continues(*run_, gap)) {
            follow(*run_, gap);
            run_->last_at = at;
            return true;
        }
    }
    run_ = Run{virtual_key, at, 1};
    return false;
}

bool RepeatLearner::continues(const Run& run, Millis gap) const {
    // With a learnt pause of 500 ms the tolerance is 100, so gaps from 400 to 600 ms pass.
    if (run.characters == 1) {
        // Once the pause is known a second press is told apart by its own.
        if (delay_) return distance(gap, *delay_) <= std::max(Millis(40), *delay_ / 5);
        return gap >= shortest_delay && gap <= longest_delay;
    }
    if (gap > longest_interval) return false;
    // The first gap has no mean to meet, and dividing by zero steady gaps must be avoided.
    if (run.steady == 0) return true;
    const Millis mean = run.gaps_total / run.steady;
    return distance(gap, mean) <= std::max(Millis(10), mean / 4);
}

void RepeatLearner::follow(Run& run, Millis gap) {
    if (run.characters == 1) {
        run.pause = gap;
    } else {
        run.gaps_total += gap;
        ++run.steady;
        // One pause and three steady gaps mean the fifth character is the first to teach anything.
        if (run.steady >= steady_gaps) {
            delay_ = run.pause;
            interval_ = run.gaps_total / run.steady;
        }
    }
    ++run.characters;
}

}  // namespace kf::keys
