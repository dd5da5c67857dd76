// Typed lines read from a descriptor: the terminal's line discipline, or a
// pipe or file, which has no line limit of its own. A line keeps its first
// `LineSplitter::most_kept` bytes, as a terminal does; the rest up to its
// end is dropped as it is read.
#pragma once

#include <optional>
#include <string>

#include "text/line_splitter.h"

namespace kf::posix {

class LineInput {
  public:
    explicit LineInput(int input) : input_(input) {}

    // One line without its line end (and a "\r" before it); what was typed
    // before the input ended counts as a line. nullopt once input has ended.
    std::optional<std::string> read_line();

    // The memory the text read ahead takes, for the tests of its bound.
    std::size_t held() const { return typed_.held(); }

  private:
    int input_;
    LineSplitter typed_;  // typed text after the line read last
};

}  // namespace kf::posix
