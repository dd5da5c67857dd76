// Typed lines read from a descriptor: the terminal's line discipline, or a
// pipe or file, which has no line limit of its own. A line keeps its first
// `LineSplitter::most_kept` bytes, as a terminal does; the rest up to its
// end is dropped as it is read.
//
// The key reads and the typed lines share one input: what the key reads had
// read and not used starts the line, and what the line read past its end
// goes back to them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/line_splitter.h"

namespace kf::posix {

// Keys typed at the terminal in key mode before a line was asked for: the
// terminal neither echoed them nor edited them.
struct TypedAhead {
    std::string echo;   // the line's start as it must be shown, with a line end once it has one
    std::string after;  // the raw bytes after its end, for what reads next
    bool interrupted = false;  // Ctrl+C among them: the game ends as an interrupt ends it
};

class LineInput {
  public:
    explicit LineInput(int input) : input_(input) {}

    // Raw keys typed before the line (Enter is "\r", Ctrl+J "\n"; 0x7F and
    // 0x08 erase the character before) as the start of the next line, up to
    // the first line end.
    TypedAhead type_ahead(std::string_view raw);
    // Bytes read before the line from a pipe or file, as they are: lines and
    // the start of one.
    void read_ahead(std::string_view bytes) { take_in(bytes); }

    // The start of a line taken in and not ended yet, given back whole.
    std::string take_unfinished() { return typed_.take_rest(); }

    // One line without its line end (and a "\r" before it); what was typed
    // before the input ended counts as a line. nullopt once input has ended.
    std::optional<std::string> read_line();

    // What was read past the line (a pipe or file is read ahead), for the
    // key reads; the next line gets it back from them.
    std::string take_read_past();

    // The memory the text read ahead takes, for the tests of its bound.
    std::size_t held() const { return typed_.held() + past_.capacity(); }

  private:
    // Only the bytes up to the first line end go to the splitter; those
    // after it wait as they are, so that each line costs its own length
    // however much was read past it.
    void take_in(std::string_view bytes);

    int input_;
    LineSplitter typed_;  // the line being read
    std::string past_;    // what was read after its end
};

// Puts bytes into the terminal's input as if typed there, one by one, for
// its line editing to take (where the system allows it); returns how many
// it took.
std::size_t retype_into_line(int terminal, std::string_view bytes);

}  // namespace kf::posix
