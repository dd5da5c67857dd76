// Key presses as the Windows backend receives them.
#pragma once

#include <optional>

#include "console/key_event.h"
#include "console/terminal.h"
#include "os/win32/windows_api.h"

namespace kf::win32 {

// One console input event as a key event: a key going down (a press: the
// keyboard model tells a key-down of a key already down for the auto-repeat
// it is) or up. Modifier and lock keys are modifiers: Ctrl, Shift or Alt
// alone never ends a key wait, the Z of Ctrl+Z does. Other events are none.
std::optional<KeyEvent> key_event_of(const INPUT_RECORD& event);

// A byte of input that is no console as the character it stands for.
KeyEvent character_of_byte(char byte);

// The keys one byte of input that is no console stands for, so that a piped
// script can play the game: letters as capitals, the digit row, the blank,
// and the control bytes of the game's Ctrl chords. key is 0 for none.
struct ByteKeys {
    int key = 0;
    bool ctrl = false;
};
ByteKeys keys_for_byte(char byte);

}  // namespace kf::win32
