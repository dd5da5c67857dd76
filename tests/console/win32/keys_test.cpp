/*
 * Builds console input records by hand and checks how they are read, with no real console or
 * keyboard. The same key_event records go to the test that ends a key wait, to the memory of keys
 * held when presses were forgotten, and to the queue that groups presses into turns. The last test
 * maps single piped bytes to keys. Times are offsets from a fixed start, so nothing sleeps.
 */
#include "console/win32/keys.h"

#include <gtest/gtest.h>

#include <utility>

#include "console/terminal.h"

namespace kf::win32 {
namespace {

INPUT_RECORD key_event(WORD virtual_key, bool down) {
    // Zeroed, so no Ctrl, Shift or Alt state is set unless a test adds it.
    INPUT_RECORD event{};
    event.EventType = KEY_EVENT;
    event.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    event.Event.KeyEvent.wRepeatCount = 1;
    event.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    return event;
}

TEST(KeyWait, EndsAtThePressOfAKeyThatIsNoModifier) {
    const struct {
        WORD key;
        bool down;
        bool ends;
    } cases[] = {
        {'Z', true, true},        {'Z', false, false},       {'0', true, true},
        {VK_NUMPAD1, true, true}, {VK_RETURN, true, true},   {VK_SPACE, true, true},
        {VK_F1, true, true},      {VK_CONTROL, true, false}, {VK_LCONTROL, true, false},
        {VK_SHIFT, true, false},  {VK_RMENU, true, false},   {VK_CAPITAL, true, false},
        {VK_LWIN, true, false},   {VK_NUMLOCK, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ends_key_wait(key_event(c.key, c.down)), c.ends) << c.key << " " << c.down;
    }
}

// The order of the calls matters: the release of W ends its being remembered, so the same press
// that was a repeat before it counts as new after it.
TEST(KeyWait, KeyHeldWhenPressesWereForgottenRepeatsNoPressUntilLetGo) {
    HeldWhenForgotten held;
    std::bitset<256> keys;
    keys.set('W');
    held.remember(keys);
    EXPECT_TRUE(held.repeats(key_event('W', true)));
    EXPECT_FALSE(held.repeats(key_event('X', true)));
    EXPECT_FALSE(held.repeats(key_event('W', false)));
    EXPECT_FALSE(held.repeats(key_event('W', true))) << "pressed anew";
}

TEST(KeyWait, OtherInputEventsDoNotEndIt) {
    for (int type : {MOUSE_EVENT, WINDOW_BUFFER_SIZE_EVENT, FOCUS_EVENT, MENU_EVENT}) {
        // Only the type changes; the record still holds the bytes of a press of A, so the type
        // alone must rule it out.
        INPUT_RECORD event = key_event('A', true);
        event.EventType = static_cast<WORD>(type);
        EXPECT_FALSE(ends_key_wait(event)) << type;
    }
}

// D at 0 and S at 20 fall within the 50 ms and share a turn, with Ctrl taken from the state S
// carries. D's release at 30 closes that turn, so A at 40 starts the next one although 50 ms have
// not passed since D.
TEST(ConsoleEvents, KeysPressedTogetherMakeOneTurnAndAReleaseEndsIt) {
    const Clock::time_point start{};
    PressQueue presses(Millis(50));
    INPUT_RECORD s_with_ctrl = key_event('S', true);
    s_with_ctrl.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
    INPUT_RECORD mouse = key_event('W', true);
    mouse.EventType = MOUSE_EVENT;
    const std::pair<int, INPUT_RECORD> events[] = {
        {0, key_event('D', true)},
        {10, key_event(VK_SHIFT, true)},
        {15, mouse},
        {20, s_with_ctrl},
        {30, key_event('D', false)},
        {40, key_event('A', true)},
        {45, key_event(VK_CONTROL, true)},
    };
    for (const auto& [ms, event] : events) feed_console_event(presses, event, start + Millis(ms));
    ASSERT_TRUE(presses.take_turn());
    EXPECT_TRUE(presses.pressed('D'));
    EXPECT_TRUE(presses.pressed('S'));
    EXPECT_TRUE(presses.pressed(vk::control));
    EXPECT_FALSE(presses.pressed('W'));
    EXPECT_FALSE(presses.open_until(start + Millis(30)));  // D went up
    ASSERT_TRUE(presses.take_turn());                      // A, after the release
    EXPECT_TRUE(presses.pressed('A'));
    EXPECT_FALSE(presses.pressed('D'));
    EXPECT_FALSE(presses.take_turn());  // Ctrl by itself is no press
}

TEST(KeysForByte, PipedBytesStandForTheGamesKeys) {
    // A control byte is its letter less 0x40: 0x13 + 0x40 is 0x53, 'S'. The rule doesn't hold for
    // every byte, as 0x03 and the line feed give key 0.
    const struct {
        char byte;
        int key;
        bool ctrl;
    } cases[] = {
        {'a', vk::letter('A'), false},
        {'S', vk::letter('S'), false},
        {'0', vk::digit(0), false},
        {'9', vk::digit(9), false},
        {' ', 0x20, false},
        {'\x01', vk::letter('A'), true},
        {'\x04', vk::letter('D'), true},
        {'\x05', vk::letter('E'), true},
        {'\x13', vk::letter('S'), true},
        {'\x17', vk::letter('W'), true},
        {'\x1a', vk::letter('Z'), true},
        {'\n', 0, false},
        {'\x03', 0, false},
        {'*', 0, false},
        {'\xe7', 0, false},
    };
    for (const auto& c : cases) {
        const ByteKeys keys = keys_for_byte(c.byte);
        // Printed as a number, since several of these bytes have no visible character.
        EXPECT_EQ(keys.key, c.key) << int(c.byte);
        EXPECT_EQ(keys.ctrl, c.ctrl) << int(c.byte);
    }
}

}  // namespace
}  // namespace kf::win32
