// Which keys are down, on every terminal that reports key releases: the
// keyboard protocol of POSIX terminals, the Windows console, the browser
// page and the scripted terminal of the tests. Each backend feeds its key
// events here in the order they came, with the time each was read; the model
// reads nothing itself.
//
// It keeps the held set (keys down now, each Ctrl key by itself), the presses
// that key waits take a turn at a time (see PressQueue: the chord window),
// the keys held when a screen forgot its presses, and the presses made since
// the game last looked.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>

#include "console/key_event.h"
#include "console/press_queue.h"
#include "console/terminal.h"

namespace kf {

class ExactKeys {
  public:
    explicit ExactKeys(Millis window = chord_window) : turns_(window) {}

    void feed(const KeyEvent& key, Clock::time_point read_at);

    // Takes the oldest press for a key wait, and the presses within its
    // chord window; false when there is none.
    bool take_turn();
    // While the chord window of the turn just taken is open at `now`: when
    // it closes. The backend reads key events until then.
    std::optional<Clock::time_point> chord_open_until(Clock::time_point now) const {
        return turns_.open_until(now);
    }
    std::size_t queued() const { return turns_.queued(); }

    // A key test: the key is held now, went down for the last turn, or was
    // pressed since the game last looked. The last is how a quick tap made
    // between two looks of a polling screen (press and release both in the
    // 60 ms between two looks of the story printer) is still seen, once: the
    // tests of one look (Ctrl, then Z) see it, the look after the game next
    // blocks does not. A key seen held has no tap left to tell of.
    bool is_down(int virtual_key);
    // The held set alone.
    bool held(int virtual_key) const;

    // The game blocks again (a sleep, the next wait): the last turn's keys
    // count no more, and once the game has looked, neither do the presses it
    // has seen.
    void end_turn();

    // Drops every press queued for key waits and every press not looked at.
    // What is held stays held, and a key held now ends a wait again only once
    // it has been let go and pressed anew: its auto-repeats are no new
    // presses. `also_held`: keys a backend knows are down without having
    // seen them go down (a live keyboard state).
    void forget_presses(const std::bitset<256>& also_held = {});
    // Drops the queued presses and the presses not looked at, as the keys
    // that typed a line or dismissed a notice are no presses for later waits.
    void drop_presses();

  private:
    void follow_held(const KeyEvent& key);
    bool repeats_a_forgotten_press(const KeyEvent& key);
    void went_down(const KeyDown& key, Clock::time_point at);

    PressQueue turns_;
    std::bitset<256> held_;
    std::bitset<256> held_when_forgotten_;  // until each is let go
    bool left_ctrl_ = false;
    bool other_ctrl_ = false;          // the right Ctrl key, or one the modifier bits tell of
    std::bitset<256> pressed_unseen_;  // pressed since the game last looked
    std::bitset<256> shown_;  // of those, the ones a key test since the last block could see
};

}  // namespace kf
