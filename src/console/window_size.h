// The size of the window a screen is shown in, in character cells.
#pragma once

namespace kf {

struct WindowSize {
    int columns = 80;
    int rows = 24;
};

}  // namespace kf
