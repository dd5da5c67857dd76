// Which keys are down now, and the presses that key waits take one each.
// Fed with key events and the time they were read; reads nothing itself.
#pragma once

#include <bitset>
#include <deque>
#include <optional>

#include "console/posix/input_parser.h"
#include "console/terminal.h"

namespace kf::posix {

class KeyModel {
  public:
    // With `exact` the terminal reports releases, so the held set is exact;
    // without it a press counts as down for a short while (see `hold`).
    explicit KeyModel(bool exact) : exact_(exact) {}

    // How long a press without release events counts as down after it was
    // read: longer than the gap between auto-repeats, shorter than a tap
    // and the next one.
    static constexpr Millis hold{100};

    // `polling`: read while the game polls keys rather than waits for one.
    void feed(const KeyEvent& key, Clock::time_point read_at, bool polling);

    // Takes the oldest press for a key wait that ends at `now`; false when
    // there is none.
    bool take_press(Clock::time_point now);

    // Without releases: the press that ended the last wait is down for
    // `hold` from the end of that wait; a press read while polling is down
    // for `hold` from when it was read, and once a poll has found it down no
    // key wait takes it again (the game has acted on it).
    bool is_down(int virtual_key, Clock::time_point now);

    // Drops every press queued for key waits; what is held stays held, and
    // with releases a key held now ends a wait again only once it has been
    // let go and pressed anew: its auto-repeats are no new presses.
    void forget_presses();

  private:
    // A press as the queue and the legacy held keys see it.
    struct Press {
        int virtual_key = 0;
        bool ctrl = false;
        bool polled = false;
        Clock::time_point read_at;
        bool covers(int key) const {
            return key != 0 && (key == virtual_key || (ctrl && key == vk::control));
        }
    };

    void feed_exact(const KeyEvent& key);
    bool repeats_a_forgotten_press(const KeyEvent& key);
    bool legacy_down(int virtual_key, Clock::time_point now);

    bool exact_;
    std::deque<Press> presses_;

    // Exact: the held set, and each Ctrl key by itself.
    std::bitset<256> held_;
    std::bitset<256> held_when_forgotten_;  // until each is let go
    bool left_ctrl_ = false;
    bool other_ctrl_ = false;  // the right Ctrl key, or one the modifier bits tell of

    // Legacy: the press that ended the last wait, and the presses read while
    // polling that no wait has taken yet.
    std::optional<Press> ended_wait_;
    std::deque<Press> polled_;
};

}  // namespace kf::posix
