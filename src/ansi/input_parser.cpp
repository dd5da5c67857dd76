#include "ansi/input_parser.h"

#include <array>
#include <optional>

#include "console/terminal.h"

namespace kf::ansi {
namespace {

constexpr char esc = 0x1B;

Parsed drop(std::size_t length) {
    return {Outcome::drop, length, {}};
}
Parsed need_more() {
    return {Outcome::need_more, 0, {}};
}

Parsed key_event(std::size_t length, KeyEvent key) {
    return {Outcome::event, length, {InputKind::key, key}};
}

Parsed reply(std::size_t length, InputKind kind) {
    return {Outcome::event, length, {kind, {}}};
}

int letter_or_digit_key(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z') return vk::letter(static_cast<char>(byte - 'a' + 'A'));
    if (byte >= 'A' && byte <= 'Z') return vk::letter(static_cast<char>(byte));
    if (byte >= '0' && byte <= '9') return vk::digit(byte - '0');
    if (byte == ' ') return other_key::space;
    return other_key::unnamed;
}

// The numbers of a CSI sequence: fields split by ';', each of sub-fields
// split by ':'; a missing number is -1.
struct CsiParams {
    static constexpr std::size_t fields = 4;
    static constexpr std::size_t subs = 3;
    std::array<std::array<int, subs>, fields> value{};
    bool private_marker = false;  // the sequence began with '?'

    int get(std::size_t field, std::size_t sub, int fallback) const {
        const int v = value[field][sub];
        return v < 0 ? fallback : v;
    }
};

std::optional<CsiParams> read_params(std::string_view text) {
    CsiParams params;
    for (auto& field : params.value) field.fill(-1);
    std::size_t field = 0, sub = 0, at = 0;
    if (!text.empty() && text[0] == '?') {
        params.private_marker = true;
        at = 1;
    }
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ';') {
            if (++field >= CsiParams::fields) return std::nullopt;
            sub = 0;
        } else if (c == ':') {
            if (++sub >= CsiParams::subs) return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            int& v = params.value[field][sub];
            v = (v < 0 ? 0 : v) * 10 + (c - '0');
            if (v > 10'000'000) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return params;
}

// Modifiers and event type of the protocol: field 1 is "mods:event", mods
// being 1 + the bits (shift 1, alt 2, ctrl 4, ...), event 1 press, 2 repeat,
// 3 release.
std::optional<KeyEvent> with_modifiers(const CsiParams& params, int virtual_key) {
    KeyEvent key;
    key.virtual_key = virtual_key;
    key.exact = true;
    const int mods = params.get(1, 0, 1) - 1;
    key.ctrl = mods > 0 && (mods & 4) != 0;
    switch (params.get(1, 1, 1)) {
        case 1:
            key.action = KeyAction::press;
            break;
        case 2:
            key.action = KeyAction::repeat;
            break;
        case 3:
            key.action = KeyAction::release;
            break;
        default:
            return std::nullopt;
    }
    return key;
}

// The protocol's key numbers: Unicode code points for text keys, private-use
// numbers for the keypad (57399 KP_0 ... 57408 KP_9), modifiers and locks.
KeyEvent key_of_code(int code) {
    KeyEvent key;
    constexpr int keypad_0 = 57399, keypad_9 = 57408, keypad_enter = 57414;
    constexpr int left_ctrl = 57442, right_ctrl = 57448;
    constexpr int first_lock = 57358, last_lock = 57360;          // caps, scroll, num
    constexpr int first_modifier = 57441, last_modifier = 57454;  // shift ... level-5 shift
    if (code >= 0x20 && code < 0x7F) {
        key.virtual_key = letter_or_digit_key(static_cast<unsigned char>(code));
    } else if (code >= keypad_0 && code <= keypad_9) {
        key.virtual_key = vk::numpad0 + (code - keypad_0);
    } else if (code == 13 || code == keypad_enter) {
        key.virtual_key = other_key::enter;
    } else if (code == 9) {
        key.virtual_key = other_key::tab;
    } else if (code == 27) {
        key.virtual_key = other_key::escape;
    } else if (code == 127 || code == 8) {
        key.virtual_key = other_key::backspace;
    } else if (code == left_ctrl || code == right_ctrl) {
        key.virtual_key = vk::control;
        key.modifier = true;
        key.ctrl_key = code == left_ctrl ? CtrlKey::left : CtrlKey::right;
    } else if ((code >= first_modifier && code <= last_modifier) ||
               (code >= first_lock && code <= last_lock)) {
        key.modifier = true;
    }
    return key;
}

// Keys named by the final byte of "CSI [1] [; mods[:event]] final".
std::optional<int> key_of_final(char final) {
    switch (final) {
        case 'A':
            return other_key::up;
        case 'B':
            return other_key::down;
        case 'C':
            return other_key::right;
        case 'D':
            return other_key::left;
        case 'H':
        case 'F':
        case 'E':
        case 'P':
        case 'Q':
        case 'S':
            return other_key::unnamed;
        default:
            return std::nullopt;
    }
}

// Keys named by the number of "CSI number [; mods[:event]] ~".
int key_of_tilde_number(int number) {
    constexpr int insert = 0x2D, del = 0x2E, page_up = 0x21, page_down = 0x22;
    switch (number) {
        case 2:
            return insert;
        case 3:
            return del;
        case 5:
            return page_up;
        case 6:
            return page_down;
        default:
            return other_key::unnamed;
    }
}

// CSI ? flags u: the answer to the keyboard-flags query.
// CSI ? attributes c: the primary device attributes.
// CSI code[:alternates] [; mods[:event] [; text]] u: a key event.
// CSI [1] [; mods[:event]] A/B/C/D/E/F/H/P/Q/S: arrows, home, end, F1-F4.
// CSI number [; mods[:event]] ~: insert, delete, page keys, F5 and up.
Parsed interpret_csi(std::string_view body, char final, std::size_t length) {
    const std::optional<CsiParams> params = read_params(body);
    if (!params) return drop(length);
    if (params->private_marker) {
        if (final == 'u') return reply(length, InputKind::keyboard_flags_reply);
        if (final == 'c') return reply(length, InputKind::device_attributes_reply);
        return drop(length);
    }
    std::optional<KeyEvent> key;
    if (final == 'u') {
        const KeyEvent base = key_of_code(params->get(0, 0, 0));
        key = with_modifiers(*params, base.virtual_key);
        if (key) {
            key->modifier = base.modifier;
            key->ctrl_key = base.ctrl_key;
        }
    } else if (final == '~') {
        key = with_modifiers(*params, key_of_tilde_number(params->get(0, 0, 0)));
    } else if (const std::optional<int> named = key_of_final(final)) {
        key = with_modifiers(*params, *named);
    }
    if (!key) return drop(length);
    return key_event(length, *key);
}

// ESC [ parameter bytes (0x30-0x3F) intermediate bytes (0x20-0x2F) final (0x40-0x7E).
Parsed parse_csi(std::string_view bytes, bool more_may_follow) {
    std::size_t at = 2;
    while (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F) ++at;
    const std::size_t body_end = at;
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
    if (at == bytes.size()) return more_may_follow ? need_more() : drop(at);
    const char final = bytes[at];
    if (final < 0x40 || final > 0x7E) return drop(at);  // broken off: skip to the odd byte
    if (body_end != at) return drop(at + 1);            // intermediates: nothing of ours
    return interpret_csi(bytes.substr(2, body_end - 2), final, at + 1);
}

// ESC O final: arrows and F1-F4 in cursor-key mode, the keypad in its
// application mode (p-y the digits 0-9, j-o the signs * + , - . /, M Enter).
Parsed parse_ss3(std::string_view bytes, bool more_may_follow) {
    if (bytes.size() < 3) return more_may_follow ? need_more() : drop(bytes.size());
    const char final = bytes[2];
    constexpr int keypad_multiply = 0x6A;  // then add, separator, subtract, decimal, divide
    KeyEvent key;
    if (final >= 'p' && final <= 'y') {
        key.virtual_key = vk::numpad0 + (final - 'p');
    } else if (final >= 'j' && final <= 'o') {
        key.virtual_key = keypad_multiply + (final - 'j');
    } else if (final == 'M') {
        key.virtual_key = other_key::enter;
    } else if (const std::optional<int> named = key_of_final(final)) {
        key.virtual_key = *named;
    } else {
        return drop(3);
    }
    return key_event(3, key);
}

// One byte of a terminal without the event protocol: a printable character
// is its key; a control byte 0x01-0x1A is Ctrl with a letter (0x01 Ctrl+A
// ... 0x1A Ctrl+Z), except Tab 0x09 and Enter 0x0D; 0x7F is Backspace.
KeyEvent legacy_key(unsigned char byte) {
    KeyEvent key;
    if (byte == 0x09) {
        key.virtual_key = other_key::tab;
    } else if (byte == 0x0D) {
        key.virtual_key = other_key::enter;
    } else if (byte >= 0x01 && byte <= 0x1A) {
        key.virtual_key = vk::letter(static_cast<char>('A' + byte - 1));
        key.ctrl = true;
    } else if (byte == 0x00 || (byte >= 0x1C && byte <= 0x1F)) {
        key.ctrl = true;  // Ctrl with space or a sign
    } else if (byte == 0x7F) {
        key.virtual_key = other_key::backspace;
    } else {
        key.virtual_key = letter_or_digit_key(byte);
    }
    return key;
}

// A character of several UTF-8 bytes (typed through an input method): some
// key was pressed, none that the game tests.
Parsed parse_utf8_character(std::string_view bytes, bool more_may_follow) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (lead < 0xC0 || lead > 0xF4) return drop(1);
    for (std::size_t at = 1; at < length; ++at) {
        if (at == bytes.size()) return more_may_follow ? need_more() : drop(at);
        if ((static_cast<unsigned char>(bytes[at]) & 0xC0) != 0x80) return drop(at);
    }
    return key_event(length, KeyEvent{});
}

// ESC alone (known only when no more bytes come), ESC ESC, or ESC with a key
// (Alt held with it: the key counts, Alt is not a game key).
Parsed parse_escape(std::string_view bytes, bool more_may_follow) {
    if (bytes.size() == 1) {
        if (more_may_follow) return need_more();
        return key_event(1, KeyEvent{.virtual_key = other_key::escape});
    }
    if (bytes[1] == '[') return parse_csi(bytes, more_may_follow);
    if (bytes[1] == 'O') return parse_ss3(bytes, more_may_follow);
    if (bytes[1] == esc) return key_event(1, KeyEvent{.virtual_key = other_key::escape});
    if (static_cast<unsigned char>(bytes[1]) >= 0x80) {
        Parsed inner = parse_utf8_character(bytes.substr(1), more_may_follow);
        if (inner.outcome != Outcome::need_more) inner.length += 1;
        return inner;
    }
    return key_event(2, legacy_key(static_cast<unsigned char>(bytes[1])));
}

}  // namespace

Parsed parse_input(std::string_view bytes, bool more_may_follow) {
    if (bytes.empty()) return need_more();
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == esc) return parse_escape(bytes, more_may_follow);
    if (first >= 0x80) return parse_utf8_character(bytes, more_may_follow);
    return key_event(1, legacy_key(first));
}

}  // namespace kf::ansi
