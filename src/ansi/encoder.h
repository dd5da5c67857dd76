// What turns the game's UTF-8 into the terminal's bytes when the terminal
// takes a double-byte code page. The backend that knows the system's
// converter supplies it, so that the frame itself calls no system library.
#pragma once

#include <string>
#include <string_view>

namespace kf::ansi {

class Encoder {
  public:
    virtual ~Encoder() = default;
    // The bytes for a piece of text; a character cut off at its end waits
    // for the rest in the next piece.
    virtual std::string convert(std::string_view utf8) = 0;
};

}  // namespace kf::ansi
