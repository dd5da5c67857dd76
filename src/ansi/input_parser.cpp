#include "ansi/input_parser.h"

#include <algorithm>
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

// The numbers of a key's CSI sequence: fields split by ';', each of
// sub-fields split by ':'; a missing number is -1.
struct CsiParams {
    static constexpr std::size_t fields = 4;
    static constexpr std::size_t subs = 3;
    std::array<std::array<int, subs>, fields> value{};

    int get(std::size_t field, std::size_t sub, int fallback) const {
        const int v = value[field][sub];
        return v < 0 ? fallback : v;
    }
};

std::optional<CsiParams> read_params(std::string_view text) {
    CsiParams params;
    for (auto& field : params.value) field.fill(-1);
    std::size_t field = 0, sub = 0;
    for (const char c : text) {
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

// The answers carry any number of fields (xterm tells a dozen attributes):
// only their kind counts.
bool answer_params(std::string_view text) {
    return text.find_first_not_of("0123456789;:") == std::string_view::npos;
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
    if (!body.empty() && body[0] == '?') {
        if (!answer_params(body.substr(1))) return drop(length);
        if (final == 'u') return reply(length, InputKind::keyboard_flags_reply);
        if (final == 'c') return reply(length, InputKind::device_attributes_reply);
        return drop(length);
    }
    const std::optional<CsiParams> params = read_params(body);
    if (!params) return drop(length);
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
bool is_parameter_byte(char byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
bool is_intermediate_byte(char byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
bool is_final_byte(char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

Parsed parse_csi(std::string_view bytes, bool more_may_follow) {
    const std::size_t end = std::min(bytes.size(), longest_sequence);
    std::size_t at = 2;
    while (at < end && is_parameter_byte(bytes[at])) ++at;
    const std::size_t body_end = at;
    while (at < end && is_intermediate_byte(bytes[at])) ++at;
    if (at == longest_sequence) return {Outcome::too_long, at, {}};
    if (at == bytes.size()) return more_may_follow ? need_more() : drop(at);
    const char final = bytes[at];
    if (!is_final_byte(final)) return drop(at);  // broken off: skip to the odd byte
    if (body_end != at) return drop(at + 1);     // intermediates: nothing of ours
    return interpret_csi(bytes.substr(2, body_end - 2), final, at + 1);
}

// ESC O final: arrows and F1-F4 in cursor-key mode, the keypad in its
// application mode (p-y the digits 0-9, j-o the signs * + , - . /, M Enter).
Parsed parse_ss3(std::string_view bytes, bool more_may_follow) {
    if (bytes.size() < 3) return more_may_follow ? need_more() : drop(bytes.size());
    const char final = bytes[2];
    if (final == esc) return drop(2);      // cut short: the ESC begins what comes next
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

// An answer's start dropped before its final byte came.
bool is_cut_answer(std::string_view bytes, const Parsed& parsed) {
    return parsed.outcome == Outcome::drop && parsed.length == bytes.size() &&
           bytes.starts_with("\x1b[?") && !is_final_byte(bytes.back());
}

bool starts_control_sequence(std::string_view bytes) {
    return bytes.size() >= 2 && bytes[0] == esc && (bytes[1] == '[' || bytes[1] == 'O');
}

}  // namespace

Parsed parse_input(std::string_view bytes, bool more_may_follow) {
    if (bytes.empty()) return need_more();
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == esc) return parse_escape(bytes, more_may_follow);
    if (first >= 0x80) return parse_utf8_character(bytes, more_may_follow);
    return key_event(1, legacy_key(first));
}

std::size_t rest_of_sequence(std::string_view bytes, bool& ended) {
    std::size_t at = 0;
    while (at < bytes.size() && (is_parameter_byte(bytes[at]) || is_intermediate_byte(bytes[at]))) {
        ++at;
    }
    ended = at < bytes.size();
    if (ended && is_final_byte(bytes[at])) ++at;
    return at;
}

bool InputParser::skip_dropped_rest(std::string& bytes) {
    if (!in_dropped_sequence_) return true;
    bool ended = false;
    bytes.erase(0, rest_of_sequence(bytes, ended));
    in_dropped_sequence_ = !ended;
    return ended;
}

void InputParser::parse(std::string& bytes, bool more_may_follow, std::vector<InputEvent>& events,
                        std::size_t most) {
    if (!skip_dropped_rest(bytes)) return;
    std::size_t at = 0;
    for (std::size_t taken = 0; at < bytes.size() && taken < most;) {
        const std::string_view rest = std::string_view(bytes).substr(at);
        const Parsed parsed = parse_input(rest, more_may_follow);
        if (parsed.outcome == Outcome::need_more) break;
        at += parsed.length;
        if (parsed.outcome == Outcome::event) {
            events.push_back(parsed.event);
            ++taken;
        } else if (parsed.outcome == Outcome::too_long || is_cut_answer(rest, parsed)) {
            // Too long, or an answer cut off by the wait for its rest: what
            // still comes of it is no key either.
            bool ended = false;
            at += rest_of_sequence(std::string_view(bytes).substr(at), ended);
            in_dropped_sequence_ = !ended;
        }
    }
    bytes.erase(0, at);
}

void drop_sequences(std::string& bytes) {
    if (bytes.find(esc) == std::string::npos) return;
    std::string kept;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::string_view rest = std::string_view(bytes).substr(at);
        const Parsed parsed = parse_input(rest, true);
        if (parsed.outcome == Outcome::need_more) break;
        std::size_t length = parsed.length;
        if (parsed.outcome == Outcome::too_long) {
            bool ended = false;
            length += rest_of_sequence(rest.substr(length), ended);
        }
        if (!starts_control_sequence(rest)) kept.append(rest.substr(0, length));
        at += length;
    }
    kept.append(std::string_view(bytes).substr(at));
    bytes = std::move(kept);
}

}  // namespace kf::ansi
