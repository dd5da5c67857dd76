// A modal notice drawn over the screen: a framed box with the caption on top
// and the text below, in the middle of the window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/window_size.h"

namespace kf::posix {

// The box as UTF-8 text with its own cursor moves, for a window of `window`.
std::string notice_box(std::string_view text, std::string_view caption, WindowSize window);

// What stands on the screen instead of a frame too large for the window:
// the size the frame needs and the size the window has, as UTF-8 text with
// its own cursor moves.
std::string size_notice(WindowSize needed, WindowSize window);

// The size of the terminal window, when it can be told.
std::optional<WindowSize> known_window_size(int output);
// The size of the terminal window, or 80 x 24 when it cannot be told.
WindowSize window_size(int output);

}  // namespace kf::posix
