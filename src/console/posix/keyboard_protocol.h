// The keyboard protocol that reports presses, repeats and releases: asked for
// at start-up, switched on when the terminal answers, off again on the way out
// and while the player types a line.
#pragma once

#include <string>
#include <vector>

#include "console/ansi/frame.h"
#include "console/posix/input_reader.h"

namespace kf::posix {

// Asks whether the terminal speaks the protocol: its flags query, then the
// device attributes that every terminal answers. A flags answer before the
// attributes means yes. A terminal that answers neither is given `limit`.
// Keys typed meanwhile are added to `keys`.
bool probe_keyboard_protocol(Frame& frame, InputReader& reader, std::vector<InputEvent>& keys,
                             Millis limit);

// A terminal slow to start may answer the probe after its limit, while the
// player already types a line, where the terminal's line editing takes the
// answers as typed text. Removes them from a typed line: the flags answer
// "ESC [ ? digits u" and the device attributes "ESC [ ? digits;... c".
void drop_late_probe_answers(std::string& line);

// Flags 1|2|8: disambiguate, report event types, report all keys as escape
// codes. Pushed on the terminal's own stack of flags, popped with the undo.
constexpr std::string_view push_keyboard_flags = "\x1b[>11u";
constexpr std::string_view pop_keyboard_flags = "\x1b[<u";

}  // namespace kf::posix
