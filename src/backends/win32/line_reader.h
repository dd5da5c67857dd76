// Typed input split into lines the way the C runtime reads text: a line ends
// at "\n" (a "\r" before it is dropped), and a Ctrl+Z (0x1A) in a line ends
// the typed input, keeping what was typed before it on that line. A line
// keeps its first `LineSplitter::most_kept` bytes, as a console does; the
// rest up to its end is dropped. Key waits on input that is no console take
// the bytes raw, Ctrl+Z included.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/line_splitter.h"

namespace kf::win32 {

class LineReader {
  public:
    // More input from the source; none is taken once the input has ended.
    void feed(std::string_view bytes) {
        if (!ended_) pending_.feed(bytes);
    }
    // The source has no more.
    void end() { ended_ = true; }

    // The next whole line without its line end; once the input ended, also
    // the unfinished rest. nullopt when no line is ready or none will come.
    std::optional<std::string> line();
    // The next byte, for key waits on input that is no console.
    std::optional<char> byte() { return pending_.take_byte(); }

    // Nothing is left and nothing more will come.
    bool exhausted() const { return ended_ && pending_.empty(); }
    // The memory the pending input takes, for the tests of its bound.
    std::size_t held() const { return pending_.held(); }

  private:
    LineSplitter pending_{"\n\x1a"};
    bool ended_ = false;
};

}  // namespace kf::win32
