// Output waiting for the next point where the game blocks. The console takes
// colours and clearing as calls, not as bytes, so the frame keeps them in
// order with the text; the console view lays a turn (clear, hint, grid) out
// as cells and it reaches the screen at once instead of piece by piece.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"

namespace kf::win32 {

struct FrameStep {
    enum class Kind { text, attribute, clear, cursor };
    Kind kind = Kind::text;
    std::string text;      // text: UTF-8
    Attr attribute = 0x7;  // attribute
    bool visible = true;   // cursor

    bool operator==(const FrameStep&) const = default;
};

class Frame {
  public:
    void text(std::string_view text);
    void attribute(Attr attribute);
    void clear() { push(FrameStep::Kind::clear); }
    void cursor(bool visible);

    bool empty() const { return steps_.empty(); }
    // The steps in order, leaving the frame empty.
    std::vector<FrameStep> take();

  private:
    FrameStep& push(FrameStep::Kind kind);
    std::vector<FrameStep> steps_;
};

}  // namespace kf::win32
