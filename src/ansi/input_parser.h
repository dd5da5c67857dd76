// The terminal's input bytes as key events. A pure function over a byte
// buffer: no reads, no clock. The caller keeps the bytes that are not yet
// parsed and says whether more of them may still come.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/key_event.h"

namespace kf::ansi {

// Virtual-key codes of keys the game never tests but that still end a key
// wait, as the Windows console numbers them.
namespace other_key {
constexpr int backspace = 0x08;
constexpr int tab = 0x09;
constexpr int enter = 0x0D;
constexpr int escape = 0x1B;
constexpr int space = 0x20;
constexpr int left = 0x25;
constexpr int up = 0x26;
constexpr int right = 0x27;
constexpr int down = 0x28;
constexpr int unnamed = unnamed_key;  // any other key: a press, but no held key
}  // namespace other_key

using kf::CtrlKey;
using kf::KeyAction;
using kf::KeyEvent;

enum class InputKind {
    key,
    keyboard_flags_reply,     // the terminal speaks the event protocol
    device_attributes_reply,  // answers every terminal gives
};

struct InputEvent {
    InputKind kind = InputKind::key;
    KeyEvent key;
};

enum class Outcome {
    need_more,  // the bytes begin a sequence that is not complete yet
    drop,       // the first `length` bytes mean nothing: skip them
    event,      // the first `length` bytes are `event`
};

struct Parsed {
    Outcome outcome = Outcome::need_more;
    std::size_t length = 0;
    InputEvent event;
};

// Parses the event at the start of `bytes` (never empty). With
// `more_may_follow` false an unfinished sequence is taken as what it has so
// far (a lone ESC is the Escape key).
Parsed parse_input(std::string_view bytes, bool more_may_follow);

}  // namespace kf::ansi
