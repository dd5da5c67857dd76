/*
 * Turns a route string into a Press whose changes mark just the ticks where W goes down or up.
 */
#include "support/flight_route.h"

namespace kf::test {

Press route_press(std::string_view route) {
    Press press;
    bool down = false;
    // The tick past the end lets W go: "WW" gives changes at 0 and 100 ms.
    for (std::size_t tick = 0; tick <= route.size(); ++tick) {
        const bool w = tick < route.size() && route[tick] == 'W';
        if (w == down) continue;
        press.then.emplace_back(Millis(50 * static_cast<int>(tick)), w ? Keys::of("W") : Keys{});
        down = w;
    }
    return press;
}

}  // namespace kf::test
