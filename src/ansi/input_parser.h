// The terminal's input bytes as key events. A pure function over a byte
// buffer, and a parser over a stream of reads that keeps the one thing a
// read may cut: no reads, no clock. The caller keeps the bytes that are not
// yet parsed and says whether more of them may still come.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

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

// No key sends a sequence this long, and no answer the game asks for is:
// longer ones are dropped whole, so that bytes waiting for a sequence's end
// stay few.
constexpr std::size_t longest_sequence = 256;

enum class Outcome {
    need_more,  // the bytes begin a sequence that is not complete yet
    drop,       // the first `length` bytes mean nothing: skip them
    event,      // the first `length` bytes are `event`
    too_long,   // the first `length` bytes begin a sequence past the longest:
                // skip them, and its rest up to its final byte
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

// How many bytes at the start of `bytes` go on a control sequence whose
// start was dropped (parameter and intermediate bytes, then its final
// byte); `ended` tells whether the final byte was among them.
std::size_t rest_of_sequence(std::string_view bytes, bool& ended);

// The parser over the reads of one input: a sequence dropped before its end
// (too long, or an answer given up before its rest came) has its rest
// dropped too when it comes, never taken as keys.
class InputParser {
  public:
    // Parses `bytes` from their start into `events`, at most `most` of them,
    // and erases what it parsed. An unfinished sequence at the end stays
    // while `more_may_follow`; otherwise it is taken as what it has.
    void parse(std::string& bytes, bool more_may_follow, std::vector<InputEvent>& events,
               std::size_t most = std::numeric_limits<std::size_t>::max());

    // Drops the rest of a dropped sequence at the start of `bytes`; true
    // when nothing of it can be left to come.
    bool skip_dropped_rest(std::string& bytes);

  private:
    bool in_dropped_sequence_ = false;
};

// The answers the parser knows ("ESC [ ? ... u", "ESC [ ? ... c") and other
// complete control sequences taken out of `bytes`, which keys typed in key
// mode may hold before they go to a typed line. An unfinished sequence at
// the end is kept, as its rest may still come.
void drop_sequences(std::string& bytes);

}  // namespace kf::ansi
