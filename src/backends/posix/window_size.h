// The size of the terminal's window, as the system tells it.
#pragma once

#include <optional>

#include "console/window_size.h"

namespace kf::posix {

// The size of the terminal window, when it can be told.
std::optional<WindowSize> known_window_size(int output);
// The size of the terminal window, or 80 x 24 when it cannot be told.
WindowSize window_size(int output);

}  // namespace kf::posix
