// Key presses as the Windows backend receives them.
#pragma once

#include <bitset>

#include "console/press_queue.h"
#include "console/terminal.h"
#include "console/win32/windows_api.h"

namespace kf::win32 {

// A key wait ends at the press of a key other than a modifier or lock key:
// Ctrl, Shift or Alt alone never ends it, the Z of Ctrl+Z does.
bool ends_key_wait(const INPUT_RECORD& event);

// Gives one console input event, read at `at`, to the presses: a key-down
// (a press or an auto-repeat), Ctrl going down, a key going up. Other
// events and other modifier keys change nothing.
void feed_console_event(PressQueue& presses, const INPUT_RECORD& event, Clock::time_point at);

// The keys held when a screen forgot the presses it left behind: their
// auto-repeats are no new presses, until each key is let go.
class HeldWhenForgotten {
  public:
    void remember(const std::bitset<256>& held) { keys_ = held; }
    // Whether the event is a key-down of such a key; its key-up lets it go.
    bool repeats(const INPUT_RECORD& event);

  private:
    std::bitset<256> keys_;
};

// The keys one byte of input that is no console stands for, so that a piped
// script can play the game: letters as capitals, the digit row, the blank,
// and the control bytes of the game's Ctrl chords. key is 0 for none.
struct ByteKeys {
    int key = 0;
    bool ctrl = false;
};
ByteKeys keys_for_byte(char byte);

}  // namespace kf::win32
