// The one pump between a backend's input and the keyboard model: it owns
// the key wait, the chord window and the end of a turn, for every backend
// alike. A backend supplies only a Source: "read what arrives until time T",
// and its sampled keyboard state where it has one.
#pragma once

#include <optional>
#include <vector>

#include "console/terminal.h"
#include "keys/keyboard.h"

namespace kf::keys {

// Why the game is reading: a key wait and its chord window may end as soon
// as keys arrive; a sleep keeps to its time (a page that is hidden sleeps on
// until it shows again).
enum class Waiting { for_keys, asleep };

class Source {
  public:
    virtual ~Source() = default;
    virtual Clock::time_point now() = 0;
    // Waits until key events arrive or `until` has come (nullopt: for as
    // long as it takes), appending them with the time each arrived. Reads a
    // bounded amount each call. False when the input has ended (with a time
    // given, after waiting until then). Ctrl+C ends the game from here.
    virtual bool read(std::optional<Clock::time_point> until, Waiting why,
                      std::vector<Stamped>& keys) = 0;
    // The keyboard state at this moment, where the source can sample one.
    virtual Sampled sample() { return {}; }
};

class Pump {
  public:
    Pump(Source& source, Keyboard& keyboard) : source_(source), keyboard_(keyboard) {}

    // How often a chord window looks at a sampled state for releases.
    static constexpr Millis sample_step{5};

    // Blocks until a key press, then keeps the chord window open; throws
    // GameEnd once input has ended with no press left.
    void wait_key();
    // A key test of this moment.
    bool key_down(int virtual_key);
    void sleep_until(Clock::time_point deadline);
    void forget_presses();
    void drop_presses();
    bool exact();
    // Reads what has arrived by now, without waiting.
    void look() { pull(source_.now(), Waiting::for_keys, true); }

  private:
    // One read, then the sample (after a read that brought keys, or when
    // `sample` asks), both given to the keyboard. False when input has ended.
    bool pull(std::optional<Clock::time_point> until, Waiting why, bool sample);

    Source& source_;
    Keyboard& keyboard_;
    std::vector<Stamped> arrived_;
};

}  // namespace kf::keys
