// Reads the terminal's input bytes and turns them into events with the
// parser. The bytes read and not parsed yet are the one buffer that key
// reads and typed lines share: keys typed before a typed line is asked for
// go to it, and what a typed line read past its end comes back here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ansi/input_parser.h"
#include "console/terminal.h"

namespace kf::posix {

// What the ANSI core's parser finds, as the reader hands it on.
using ansi::drop_sequences;
using ansi::InputEvent;
using ansi::InputKind;
using ansi::InputParser;
using ansi::Outcome;
using ansi::parse_input;
using ansi::Parsed;
using ansi::rest_of_sequence;

enum class ReadResult {
    bytes,        // some bytes came
    nothing,      // the time ran out
    interrupted,  // a signal came (a resize or a resume: draw again)
    ended,        // the input has ended
    full,         // nothing was read: the bytes held must be parsed first
};

class InputReader {
  public:
    explicit InputReader(int input) : input_(input) {}

    // One read: waits at most `timeout` for bytes (nullopt: as long as it
    // takes; not rounded to milliseconds, so that a chord window ends on
    // time) and takes at most `chunk` of them. Reads nothing while
    // `most_held` bytes are held.
    ReadResult read_some(std::optional<std::chrono::nanoseconds> timeout);
    // One read without waiting.
    ReadResult look() { return read_some(std::chrono::nanoseconds(0)); }
    // Reads what has come, without waiting, up to half the bytes that may
    // be held: the other half is room for what a typed line puts back.
    void read_waiting();

    // Appends the events of the bytes read so far, at most `most`. A
    // sequence cut off stays for the next read, unless it has waited
    // `escape_wait` since `now` first saw it: then it is taken as it is (a
    // lone ESC is Escape).
    void take_events(std::vector<InputEvent>& events, Clock::time_point now,
                     std::size_t most = std::numeric_limits<std::size_t>::max());

    // The bytes read and not parsed yet, raw, for a typed line: the answers
    // and other control sequences among them taken out.
    std::string take_unread();
    // Bytes that go before the unread ones: what a typed line read past its
    // end, or keys a typed line has not used.
    void put_back(std::string bytes);

    // The raw bytes held, for the start-up wait that takes its answers out.
    std::string& held() { return bytes_; }

    bool has_partial() const { return !bytes_.empty(); }
    bool ended() const { return ended_; }

    // How long the rest of a sequence may take to come.
    static constexpr Millis escape_wait{30};
    // The most one read takes, and the most bytes held before they are
    // parsed.
    static constexpr std::size_t chunk = 512;
    static constexpr std::size_t most_held = 16 * chunk;

  private:
    int input_;
    std::string bytes_;
    InputParser parser_;
    std::optional<Clock::time_point> partial_since_;
    bool ended_ = false;
};

// Parses a whole buffer: the events, and the bytes of an unfinished sequence
// at its end (kept when `more_may_follow`).
std::vector<InputEvent> parse_all(std::string& bytes, bool more_may_follow);

}  // namespace kf::posix
