// Reads the terminal's input bytes and turns them into events with the pure
// parser, keeping a sequence cut off between two reads for the next one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ansi/input_parser.h"
#include "console/terminal.h"

namespace kf::posix {

// What the ANSI core's parser finds, as the reader hands it on.
using ansi::InputEvent;
using ansi::InputKind;
using ansi::Outcome;
using ansi::parse_input;
using ansi::Parsed;

enum class ReadResult {
    bytes,        // some bytes came
    nothing,      // the time ran out
    interrupted,  // a signal came (a resize or a resume: draw again)
    ended,        // the input has ended
};

class InputReader {
  public:
    explicit InputReader(int input) : input_(input) {}

    // Waits at most `timeout` for bytes (nullopt: as long as it takes); not
    // rounded to milliseconds, so that a chord window ends on time.
    ReadResult read_some(std::optional<std::chrono::nanoseconds> timeout);

    // Appends the events of the bytes read so far. A sequence cut off stays
    // for the next read, unless it has waited `escape_wait` since `now`
    // first saw it: then it is taken as it is (a lone ESC is Escape).
    void take_events(std::vector<InputEvent>& events, Clock::time_point now);

    bool has_partial() const { return !bytes_.empty(); }
    bool ended() const { return ended_; }

    // How long the rest of a sequence may take to come.
    static constexpr Millis escape_wait{30};

  private:
    int input_;
    std::string bytes_;
    std::optional<Clock::time_point> partial_since_;
    bool ended_ = false;
};

// Parses a whole buffer: the events, and the bytes of an unfinished sequence
// at its end (kept when `more_may_follow`).
std::vector<InputEvent> parse_all(std::string& bytes, bool more_may_follow);

}  // namespace kf::posix
