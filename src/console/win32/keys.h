// Key presses as the Windows backend receives them.
#pragma once

#include <optional>

#include "console/exact_keys.h"
#include "console/key_event.h"
#include "console/terminal.h"
#include "console/win32/windows_api.h"

namespace kf::win32 {

// One console input event as a key event: a key going down or up. A
// key-down of a key already down is its auto-repeat (the console tells the
// two apart by nothing else). Modifier and lock keys are modifiers: Ctrl,
// Shift or Alt alone never ends a key wait, the Z of Ctrl+Z does. Other
// events are none.
std::optional<KeyEvent> key_event_of(const INPUT_RECORD& event, bool already_down);

// Gives one console input event, read at `at`, to the exact key model.
void feed_console_event(ExactKeys& keys, const INPUT_RECORD& event, Clock::time_point at);

// The keys one byte of input that is no console stands for, so that a piped
// script can play the game: letters as capitals, the digit row, the blank,
// and the control bytes of the game's Ctrl chords. key is 0 for none.
struct ByteKeys {
    int key = 0;
    bool ctrl = false;
};
ByteKeys keys_for_byte(char byte);

}  // namespace kf::win32
