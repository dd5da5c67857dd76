// Which keys are down now, and the presses that key waits take one each, on
// a POSIX terminal or in the page. Fed with key events and the time they were
// read; reads nothing itself. Where the terminal reports releases this is the
// exact model every such backend shares; without them, it is a guess from
// the presses and auto-repeats the terminal sends.
#pragma once

#include <deque>
#include <optional>

#include "console/ansi/input_parser.h"
#include "console/ansi/repeat_learner.h"
#include "console/exact_keys.h"
#include "console/press_queue.h"
#include "console/terminal.h"

namespace kf::posix {

class KeyModel {
  public:
    // With `exact` the terminal reports releases, so the held set is exact
    // and a key wait keeps the chord window open after its press; without
    // it a press counts as down for a short while (see `hold`) and there is
    // no window: each byte is one key.
    explicit KeyModel(bool exact, Millis chord = Millis(0)) : exact_(exact), exact_keys_(chord) {}

    // How long a press without release events counts as down after it was
    // read: longer than the gap between auto-repeats, shorter than a tap
    // and the next one.
    static constexpr Millis hold{100};

    // `polling`: read while the game polls keys rather than waits for one.
    void feed(const KeyEvent& key, Clock::time_point read_at, bool polling);

    // Takes the oldest press for a key wait that ends at `now`; false when
    // there is none.
    bool take_press(Clock::time_point now);

    // With releases: the keys held now, the keys that went down for the last
    // turn (see `end_turn`) and the presses since the last look (see
    // ExactKeys). Without releases: the press that ended the last wait is
    // down for `hold` from the end of that wait; a press read while polling
    // is down for `hold` from when it was read (once the auto-repeat's rate
    // is known, until the next repeat is overdue, if that is sooner), and
    // once a poll has found it down no key wait takes it again (the game
    // has acted on it).
    bool is_down(int virtual_key, Clock::time_point now);

    // Without releases: the pause before a held key's first auto-repeat,
    // once the repeats have shown it.
    std::optional<Millis> repeat_delay() const { return repeats_.delay(); }

    // Without releases, where the keys held are known from elsewhere (the
    // X server): what the presses add to that. The press that ended the
    // last wait counts for the tests after it, as in `is_down`; a press read
    // while polling counts at the first test of its key, so that a tap
    // quicker than the game's look is not lost and a key let go is up at
    // once. With releases the same as `is_down`.
    bool pressed(int virtual_key, Clock::time_point now);

    // With releases: while the chord window of the wait just ended is open,
    // when it closes; the terminal reads keys until then.
    std::optional<Clock::time_point> chord_open_until(Clock::time_point now) const {
        return exact_keys_.chord_open_until(now);
    }

    // The game blocks again (a sleep or the next wait): keys that joined the
    // last turn and were released since count no more.
    void end_turn() { exact_keys_.end_turn(); }

    // Drops every press queued for key waits; what is held stays held, and
    // with releases a key held now ends a wait again only once it has been
    // let go and pressed anew: its auto-repeats are no new presses.
    void forget_presses();

  private:
    // A press without releases, as the queue and the held keys see it.
    struct Press {
        int virtual_key = 0;
        bool ctrl = false;
        bool polled = false;
        Clock::time_point read_at;
        bool looked_at = false;       // by a test of its key
        bool ctrl_looked_at = false;  // by a test of Ctrl
        bool covers(int key) const {
            return key != 0 && (key == virtual_key || (ctrl && key == vk::control));
        }
    };

    // `once`: a polled press counts at the first test of its key only.
    bool legacy_down(int virtual_key, Clock::time_point now, bool once);

    bool exact_;
    ExactKeys exact_keys_;  // the model of every terminal with releases

    // Legacy: the presses key waits take, the press that ended the last
    // wait, and the presses read while polling that no wait has taken yet.
    std::deque<Press> presses_;
    std::optional<Press> ended_wait_;
    std::deque<Press> polled_;
    RepeatLearner repeats_;
};

}  // namespace kf::posix
