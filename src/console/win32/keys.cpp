/*
 * Sorts console input records into presses and releases for a PressQueue, and turns single input
 * bytes into the same virtual-key codes. ends_key_wait decides which key-downs count as full
 * presses, and feed_console_event builds on it after dealing with Ctrl itself.
 */
#include "console/win32/keys.h"

#include <array>

namespace kf::win32 {
namespace {

constexpr std::array<WORD, 15> modifier_keys = {
    VK_SHIFT, VK_CONTROL, VK_MENU, VK_LSHIFT,  VK_RSHIFT,  VK_LCONTROL, VK_RCONTROL, VK_LMENU,
    VK_RMENU, VK_LWIN,    VK_RWIN, VK_CAPITAL, VK_NUMLOCK, VK_SCROLL,   VK_APPS,
};

bool is_modifier(WORD key) {
    for (WORD modifier : modifier_keys) {
        if (key == modifier) return true;
    }
    return false;
}

}  // namespace

bool ends_key_wait(const INPUT_RECORD& event) {
    if (event.EventType != KEY_EVENT) return false;
    const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
    return key.bKeyDown && !is_modifier(key.wVirtualKeyCode);
}

void feed_console_event(PressQueue& presses, const INPUT_RECORD& event, Clock::time_point at) {
    if (event.EventType != KEY_EVENT) return;
    const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
    // Any key's release is passed on, a modifier's included, and only with its time.
    if (!key.bKeyDown) {
        presses.key_up(at);
        return;
    }
    const WORD code = key.wVirtualKeyCode;
    // Tested before ends_key_wait, which refuses Ctrl as a modifier; the left and right codes both
    // become vk::control.
    if (code == VK_CONTROL || code == VK_LCONTROL || code == VK_RCONTROL) {
        presses.key_down(KeyDown{vk::control, false, false}, at);
    } else if (ends_key_wait(event)) {
        const bool ctrl = (key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
        presses.key_down(KeyDown{code, ctrl, true}, at);
    }
}

bool HeldWhenForgotten::repeats(const INPUT_RECORD& event) {
    if (event.EventType != KEY_EVENT) return false;
    const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
    // The mask keeps the index within 0 to 255.
    const std::size_t code = key.wVirtualKeyCode & 0xFFU;
    if (!key.bKeyDown) {
        // Once let go, the key is out of the set, so its next key-down counts as a new press.
        keys_.reset(code);
        return false;
    }
    return keys_.test(code);
}

ByteKeys keys_for_byte(char byte) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if (c >= 'a' && c <= 'z') return {c - 'a' + 'A', false};
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return {c, false};
    // A control byte is its letter's place in the alphabet: 0x13 is 19, so S with Ctrl. Bytes not
    // listed give key 0.
    switch (c) {
        case 0x01:
            return {'A', true};
        case 0x04:
            return {'D', true};
        case 0x05:
            return {'E', true};
        case 0x13:
            return {'S', true};
        case 0x17:
            return {'W', true};
        case 0x1A:
            return {'Z', true};
        default:
            return {};
    }
}

}  // namespace kf::win32
