// Level 8 flown by a route: one character per tick from the first frame's
// wait, "W" where W is held.
#pragma once

#include <string_view>

#include "support/scripted_terminal.h"

namespace kf::test {

// W held on the ticks the route marks "W", and let go after the route.
Press route_press(std::string_view route);

}  // namespace kf::test
