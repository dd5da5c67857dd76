// What the X server's keyboard state is read as, without a server.
#include "backends/posix/x11_keys.h"

#include <gtest/gtest.h>

namespace kf::posix {
namespace {

TEST(X11Keys, TheTerminalsWindowIsANumberOrNone) {
    const struct {
        const char* text;
        std::optional<unsigned long> window;
    } cases[] = {
        {"41943054", 41943054ul}, {"0x2800006", 0x2800006ul}, {"0X1f", 0x1ful},
        {"", std::nullopt},       {"0", std::nullopt},        {"12ab", std::nullopt},
        {"0x", std::nullopt},     {"-5", std::nullopt},       {" 7", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(window_from(c.text), c.window) << c.text;
}

TEST(X11Keys, AKeyIsDownWhenTheBitOfItsKeycodeIsSet) {
    Keycodes keycodes{};
    keycodes['W'] = 25;  // byte 3, bit 1
    keycodes['A'] = 38;  // byte 4, bit 6
    keycodes['1'] = 10;  // byte 1, bit 2
    Keymap keymap{};
    keymap[3] = 0x02;
    keymap[1] = 0x01;  // keycode 8: no key of the game's
    const std::bitset<256> down = virtual_keys_down(keymap, keycodes);
    EXPECT_TRUE(down['W']);
    EXPECT_FALSE(down['A']);
    EXPECT_FALSE(down['1']);
    EXPECT_EQ(down.count(), 1u);
    keymap[4] = 0x40;
    keymap[1] = 0x04;
    EXPECT_EQ(virtual_keys_down(keymap, keycodes).count(), 3u);
    // A key without a keycode is never down, whatever bit 0 says.
    keymap[0] = 0x01;
    EXPECT_FALSE(virtual_keys_down(keymap, keycodes)['Q']);
}

}  // namespace
}  // namespace kf::posix
