// The escape sequences every ANSI screen of ours is drawn with (the POSIX
// terminal, the page's widget), named once.
#pragma once

#include <string_view>

namespace kf::ansi {

inline constexpr std::string_view clear_screen = "\x1b[H\x1b[2J";  // cursor home, then clear
// Also forgets the lines that scrolled off the top, where the screen keeps
// them (a widget's scrollback; the alternate screen keeps none).
inline constexpr std::string_view erase_scrollback = "\x1b[3J";
inline constexpr std::string_view begin_synchronized = "\x1b[?2026h";
inline constexpr std::string_view end_synchronized = "\x1b[?2026l";
constexpr std::string_view cursor_sequence(bool visible) {
    return visible ? "\x1b[?25h" : "\x1b[?25l";
}

}  // namespace kf::ansi
