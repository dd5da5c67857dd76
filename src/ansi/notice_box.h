// A modal notice drawn over the screen: a framed box with the caption on top
// and the text below, in the middle of the window.
#pragma once

#include <string>
#include <string_view>

#include "console/window_size.h"

namespace kf::ansi {

// The box as UTF-8 text with its own cursor moves, for a window of `window`.
std::string notice_box(std::string_view text, std::string_view caption, WindowSize window);

// What stands on the screen instead of a frame too large for the window:
// the size the frame needs and the size the window has, as UTF-8 text with
// its own cursor moves.
std::string size_notice(WindowSize needed, WindowSize window);

}  // namespace kf::ansi
