/*
 * Turns two kinds of input, console records and raw bytes, into the same KeyEvent. Console records
 * carry the real key code, the release and the side of Ctrl, so key_event_of marks them exact;
 * bytes go through keys_for_byte and leave those fields at their defaults. Neither path keeps
 * state, and a byte that maps to no key still yields an event, with key 0.
 */
#include "backends/win32/keys.h"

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

std::optional<KeyEvent> key_event_of(const INPUT_RECORD& event) {
    if (event.EventType != KEY_EVENT) return std::nullopt;
    const KEY_EVENT_RECORD& record = event.Event.KeyEvent;
    const WORD code = record.wVirtualKeyCode;
    KeyEvent key;
    key.exact = true;
    key.virtual_key = code & 0xFF;
    key.ctrl = (record.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    key.modifier = is_modifier(code);
    // The right Ctrl may come as plain VK_CONTROL with ENHANCED_KEY set, so it is tested first;
    // the test below would take it for the left one.
    if (code == VK_RCONTROL || (code == VK_CONTROL && (record.dwControlKeyState & ENHANCED_KEY))) {
        key.ctrl_key = CtrlKey::right;
    } else if (code == VK_CONTROL || code == VK_LCONTROL) {
        key.ctrl_key = CtrlKey::left;
    }
    if (!record.bKeyDown) key.action = KeyAction::release;
    return key;
}

ByteKeys keys_for_byte(char byte) {
    const unsigned char c = static_cast<unsigned char>(byte);
    // For example 'c' is 99, and 99 - 97 + 65 gives 67, the code of 'C'.
    if (c >= 'a' && c <= 'z') return {c - 'a' + 'A', false};
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return {c, false};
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

KeyEvent character_of_byte(char byte) {
    const ByteKeys keys = keys_for_byte(byte);
    KeyEvent key;
    key.virtual_key = keys.key;
    key.ctrl = keys.ctrl;
    return key;
}

}  // namespace kf::win32
