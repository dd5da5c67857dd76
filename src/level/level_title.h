// The title screen a level select shows before it starts a level: the logo,
// the level's name, the difficulty with its read-out, the start line, and
// three seconds to get ready.
#pragma once

#include <array>
#include <string_view>

#include "console/terminal.h"

namespace kf {

// A level's read-outs in easy, normal and hard mode.
using Readouts = std::array<std::string_view, 3>;

inline constexpr std::string_view starts_soon = "游戏将在3秒后开始";

void level_title(Terminal& console, std::string_view name, const Readouts& readouts,
                 std::string_view start_line = starts_soon);

}  // namespace kf
