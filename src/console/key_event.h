// One key event as a backend reads it: the terminal's input bytes, a
// console input record, a key event of the page.
#pragma once

namespace kf {

enum class KeyAction { press, repeat, release };

// Which Ctrl key an event is about, if it is about one.
enum class CtrlKey { none, left, right };

// A key the game never tests still ends a key wait; it is never held.
constexpr int unnamed_key = 0;

struct KeyEvent {
    KeyAction action = KeyAction::press;
    int virtual_key = unnamed_key;
    bool ctrl = false;                 // the Ctrl modifier was down with the key
    bool modifier = false;             // the key is a modifier (Shift, Ctrl, ...) or lock key
    CtrlKey ctrl_key = CtrlKey::none;  // the key is a Ctrl key itself
    bool exact = false;                // from an event protocol that also reports releases
};

}  // namespace kf
