// Where the lines of the game's own notices stand in a window: the size
// notice that stands in for a frame too large for the window, and the framed
// box of a modal notice. Each backend draws the lines in its own way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/window_size.h"

namespace kf {

// One line of a notice and its place: row and column counted from 1.
struct PlacedLine {
    int row = 1;
    int column = 1;
    std::string text;  // UTF-8
};

// The size the frame needs and the size the window has, in short lines
// from the top-left corner, so that even a very small window shows them.
std::vector<PlacedLine> size_notice_lines(WindowSize needed, WindowSize window);

// The caption on top, the text below and an OK button, framed and in the
// middle of the window.
std::vector<PlacedLine> notice_box_lines(std::string_view text, std::string_view caption,
                                         WindowSize window);

}  // namespace kf
