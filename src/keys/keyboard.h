// The one model of the keyboard, for every backend: which keys are down at
// this moment, which went down since the game last looked, and the presses
// that key waits take a turn at a time (see PressQueue: the chord window).
//
// It is fed whatever the backend can report, each with the time it arrived:
// - key events with press, repeat and release (the keyboard protocol, the
//   Windows console, the page): the held set is exact;
// - characters (every terminal): a press, and a held key's auto-repeats,
//   with no release ever;
// - a sampled held state where one exists (the X server, while the
//   terminal has the focus): with it the characters' keys are known to
//   their release, and only while it answers.
// It reads nothing itself and holds a fixed amount of memory whatever
// arrives: a key's presses between two looks count once, and at most
// `PressQueue::most_presses` wait for key waits.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <span>

#include "console/key_event.h"
#include "console/terminal.h"
#include "keys/press_queue.h"
#include "keys/repeat_learner.h"

namespace kf::keys {

using KeySet = std::bitset<256>;

// What a source's key events tell.
enum class Reports {
    releases,    // every key's press, repeat and release
    characters,  // only the characters typed
};

// A key event and the time it arrived.
struct Stamped {
    KeyEvent key;
    Clock::time_point at;
};

// A source's keyboard state at the moment of a look.
struct Sampled {
    enum class Kind {
        none,   // the source has none
        whole,  // the keys down, or nullopt when that cannot be told now
        extra,  // keys down besides those its events tell (a live key state)
    };
    Kind kind = Kind::none;
    std::optional<KeySet> down;
};

class Keyboard {
  public:
    explicit Keyboard(Reports reports, Millis chord = chord_window);

    // What one read brought, with the source's state sampled right after
    // it: the characters are taken as exact when the sample tells the keys
    // down, and the sample then says which of them are still held.
    void arrived(std::span<const Stamped> keys, const Sampled& sampled, Clock::time_point at);
    void feed(const KeyEvent& key, Clock::time_point at) {
        const Stamped one{key, at};
        arrived(std::span(&one, 1), {}, at);
    }

    // Whether the answers are exact now: the events tell releases, or a
    // sampled state told the keys at the last look.
    bool exact() const { return reports_ == Reports::releases || sampled_; }
    // While a sampled state serves: a chord window watches it for releases.
    bool sampling() const { return sampled_; }

    // Takes the oldest press for a key wait, and the presses within its
    // chord window; false when there is none.
    bool take_turn();
    // While the chord window of the turn just taken is open at `now`: when
    // it closes.
    std::optional<Clock::time_point> chord_open_until(Clock::time_point now) const {
        return turns_.open_until(now);
    }
    std::size_t queued() const { return turns_.queued(); }

    // A key test: the key is held now, went down for the last turn, or was
    // pressed since the game last looked. The last is how a tap quicker than
    // the game's looks is still seen, once: the tests of one look (Ctrl,
    // then Z) see it, the look after the game next blocks does not; and a
    // press a look has acted on ends no key wait after it.
    bool is_down(int virtual_key);

    // The game blocks again (a sleep, the next wait): the last turn's keys
    // count no more, and once the game has looked, neither do the presses it
    // has seen.
    void end_turn();
    // Drops every press queued for key waits and every press not looked
    // at. What is held stays held, and a key held now ends a wait again only
    // once it has been let go and pressed anew: its auto-repeats are no new
    // presses.
    void forget_presses();
    // Drops the queued presses and those not looked at, as the keys that
    // typed a line or dismissed a notice are no presses for later waits.
    void drop_presses();

  private:
    void feed_event(const KeyEvent& key, Clock::time_point at);
    void feed_character(const KeyEvent& key, Clock::time_point at);
    void follow_held(const KeyEvent& key);
    bool repeats_a_forgotten_press(const KeyEvent& key);
    void went_down(const KeyDown& key, bool press, Clock::time_point at);
    bool settle_releases(const KeySet& down);
    void take_sample(const KeySet& down, Clock::time_point at, bool turn_key_let_go);
    void lose_sample();
    bool held(int virtual_key) const;
    void spend(int virtual_key);

    Reports reports_;
    PressQueue turns_;
    bool in_turn_ = false;  // a wait took a turn and the game has not blocked since
    KeySet held_;
    bool left_ctrl_ = false;
    bool other_ctrl_ = false;     // the right Ctrl key, one the modifier bits tell of, or sampled
    KeySet live_;                 // a live key state's keys down, at the last look
    KeySet held_when_forgotten_;  // until each is let go
    KeySet pressed_unseen_;       // pressed since the game last looked
    KeySet shown_;                // of those, the ones a key test since the last block could see

    // Characters.
    bool sampled_ = false;  // the last sample told the keys down
    KeySet since_sample_;   // keys of characters since the last sample
    RepeatLearner repeats_;
    int forgotten_run_ = 0;  // the key whose auto-repeat was under way at a forget
};

}  // namespace kf::keys
