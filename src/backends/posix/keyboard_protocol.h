// The keyboard protocol that reports presses, repeats and releases: asked for
// at start-up, switched on when the terminal answers, off again on the way out
// and while the player types a line.
#pragma once

#include <string>
#include <vector>

#include "ansi/frame.h"
#include "backends/posix/input_reader.h"

namespace kf::posix {

using ansi::Frame;

// The start-up question: the keyboard flags query, then the device
// attributes request, which every terminal answers. The attributes answer is
// the fence: a flags answer before it means the terminal speaks the protocol.
constexpr std::string_view probe_question = "\x1b[?u\x1b[c";

// The start-up wait: what the answers to the question have told so far.
// The answers are taken out of the bytes read, however the reads cut them,
// until the attributes answer or the limit; keys typed meanwhile stay there
// raw, for whatever reads next (a key screen or a typed line).
class StartUpFence {
  public:
    // Keys typed during the wait kept for what reads next: a typed line's
    // worth.
    static constexpr std::size_t most_typed_ahead = 4096;

    // `asked`: when the question went out.
    StartUpFence(Clock::time_point asked, Millis limit) : deadline_(asked + limit) {}

    // Takes the answers out of the bytes read so far (raw, as the reader
    // holds them), in the order the terminal sent them.
    void take(std::string& held);
    // Whether to read on at `now`: no attributes answer yet, and time left.
    bool waiting(Clock::time_point now) const { return !closed_ && now < deadline_; }
    Clock::time_point deadline() const { return deadline_; }

    // The attributes answer has come: nothing more is to be learnt.
    bool closed() const { return closed_; }
    // A flags answer came before it: the terminal speaks the protocol.
    bool speaks() const { return speaks_; }

  private:
    Clock::time_point deadline_;
    bool closed_ = false;
    bool speaks_ = false;
};

// Asks the question and waits for the fence. A terminal slow to start (one
// started with the game as its own command) may take far longer than a
// running one; a terminal that answers nothing is given `limit`, and is then
// taken not to speak the protocol. The keys typed meanwhile stay unread in
// `reader`.
bool probe_keyboard_protocol(Frame& frame, InputReader& reader, Millis limit);

// Answers that come after the limit never reach the key screens (the parser
// makes them replies, not keys), but a typed line gets them from the
// terminal's line editing. Removes them from a typed line: the flags answer
// "ESC [ ? digits u" and the device attributes "ESC [ ? digits;... c". True
// when there was one: the terminal has echoed it, and the screen must be
// drawn whole again.
bool drop_late_probe_answers(std::string& line);

// Flags 1|2|8: disambiguate, report event types, report all keys as escape
// codes. Pushed on the terminal's own stack of flags, popped with the undo.
constexpr std::string_view push_keyboard_flags = "\x1b[>11u";
constexpr std::string_view pop_keyboard_flags = "\x1b[<u";

}  // namespace kf::posix
