/*
 * Checks how console input records become key events, key waits and turns. Records built by
 * key_event go through key_event_of into a keyboard model, and take_turn then tells whether there
 * is a press to act on. Times are handed in with the events, so nothing here sleeps or reads a
 * clock. The last test stands apart and checks the mapping from piped bytes to keys.
 */
#include "backends/win32/keys.h"

#include <gtest/gtest.h>

#include <bitset>
#include <optional>
#include <utility>

#include "console/terminal.h"
#include "keys/keyboard.h"

namespace kf::win32 {
namespace {

// Zero-filling the record leaves dwControlKeyState at 0, so no Ctrl flag is set unless a test adds
// one.
INPUT_RECORD key_event(WORD virtual_key, bool down) {
    INPUT_RECORD event{};
    event.EventType = KEY_EVENT;
    event.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    event.Event.KeyEvent.wRepeatCount = 1;
    event.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    return event;
}

// Gives one console input event, read at `at`, to the keyboard model.
void feed(keys::Keyboard& keys, const INPUT_RECORD& event, Clock::time_point at) {
    if (const std::optional<KeyEvent> key = key_event_of(event)) keys.feed(*key, at);
}

// Whether the event, given to the keyboard model alone, ends a key wait.
bool ends_key_wait(const INPUT_RECORD& event) {
    keys::Keyboard keys(keys::Reports::releases, Millis(0));
    feed(keys, event, Clock::time_point{});
    return keys.take_turn();
}

// Letters and digits have their ASCII codes as virtual-key codes, hence 'Z' and '0'. The lock keys
// and the Windows key count as modifiers here too, and a release ends nothing.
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

TEST(KeyWait, KeyHeldWhenPressesWereForgottenRepeatsNoPressUntilLetGo) {
    const Clock::time_point start{};
    keys::Keyboard keys(keys::Reports::releases, Millis(0));
    feed(keys, key_event('W', true), start);
    // W still counts as held although its press is forgotten, so the next key-down for it is a
    // repeat and makes no turn.
    keys.forget_presses();
    const struct {
        INPUT_RECORD event;
        bool press;
    } steps[] = {
        {key_event('W', true), false},  // repeating
        {key_event('X', true), true},
        {key_event('W', false), false},
        {key_event('W', true), true},  // pressed anew
    };
    for (const auto& step : steps) {
        feed(keys, step.event, start);
        EXPECT_EQ(keys.take_turn(), step.press) << step.event.Event.KeyEvent.wVirtualKeyCode;
    }
    keys::KeySet held_elsewhere;
    held_elsewhere.set('Q');  // down since before any event came, as the live state tells
    // The sample has to come before forget_presses: it alone tells the model that Q is down, as no
    // event for Q has been fed.
    keys.arrived({}, {keys::Sampled::Kind::extra, held_elsewhere}, start);
    keys.forget_presses();
    feed(keys, key_event('Q', true), start);
    EXPECT_FALSE(keys.take_turn()) << "a repeat of a key the live state knows is down";
}

// Windows reports either Ctrl key as VK_CONTROL and marks the right one by flags, so the plain
// record must come out as left and the flagged one as right. The side-specific codes are accepted
// as well.
TEST(ConsoleEvents, EachCtrlKeyIsTold) {
    INPUT_RECORD right_ctrl = key_event(VK_CONTROL, true);
    right_ctrl.Event.KeyEvent.dwControlKeyState = ENHANCED_KEY | RIGHT_CTRL_PRESSED;
    const struct {
        INPUT_RECORD event;
        KeyAction action;
        CtrlKey ctrl_key;
    } cases[] = {
        {key_event('W', true), KeyAction::press, CtrlKey::none},
        {key_event('W', false), KeyAction::release, CtrlKey::none},
        {key_event(VK_CONTROL, true), KeyAction::press, CtrlKey::left},
        {key_event(VK_LCONTROL, false), KeyAction::release, CtrlKey::left},
        {right_ctrl, KeyAction::press, CtrlKey::right},
        {key_event(VK_RCONTROL, true), KeyAction::press, CtrlKey::right},
    };
    for (const auto& c : cases) {
        const std::optional<KeyEvent> key = key_event_of(c.event);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->action, c.action) << c.event.Event.KeyEvent.wVirtualKeyCode;
        EXPECT_EQ(key->ctrl_key, c.ctrl_key) << c.event.Event.KeyEvent.wVirtualKeyCode;
        EXPECT_TRUE(key->exact);
    }
    // Just the type changes; the key data stays in the record. Code that read the key fields
    // without checking EventType first would take this for a press of A.
    INPUT_RECORD focus = key_event('A', true);
    focus.EventType = FOCUS_EVENT;
    EXPECT_FALSE(key_event_of(focus));
}

TEST(KeyWait, OtherInputEventsDoNotEndIt) {
    for (int type : {MOUSE_EVENT, WINDOW_BUFFER_SIZE_EVENT, FOCUS_EVENT, MENU_EVENT}) {
        INPUT_RECORD event = key_event('A', true);
        event.EventType = static_cast<WORD>(type);
        EXPECT_FALSE(ends_key_wait(event)) << type;
    }
}

TEST(ConsoleEvents, KeysPressedTogetherMakeOneTurnAndAReleaseEndsIt) {
    const Clock::time_point start{};
    // A span of 50 ms would still have room for A at 40 ms. It is the release of D at 30 ms that
    // parts A from the turn of D and S.
    keys::Keyboard presses(keys::Reports::releases, Millis(50));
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
    for (const auto& [ms, event] : events) feed(presses, event, start + Millis(ms));
    ASSERT_TRUE(presses.take_turn());
    EXPECT_TRUE(presses.is_down('D'));
    EXPECT_TRUE(presses.is_down('S'));
    // The Ctrl event at 45 ms is later than this turn; Ctrl is down here through the flag on the S
    // record.
    EXPECT_TRUE(presses.is_down(vk::control));
    EXPECT_FALSE(presses.is_down('W'));
    EXPECT_FALSE(presses.chord_open_until(start + Millis(30)));  // D went up
    ASSERT_TRUE(presses.take_turn());                            // A, after the release
    EXPECT_TRUE(presses.is_down('A'));
    EXPECT_FALSE(presses.is_down('D'));
    EXPECT_FALSE(presses.take_turn());  // Ctrl by itself is no press
}

// Control characters count through the alphabet, so 0x17, which is 23, gives Ctrl+W. A line feed
// (10) and 0x03 fall in the same range but must give no key, which is told by key 0. Upper and
// lower case give the same key.
TEST(KeysForByte, PipedBytesStandForTheGamesKeys) {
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
        EXPECT_EQ(keys.key, c.key) << int(c.byte);
        EXPECT_EQ(keys.ctrl, c.ctrl) << int(c.byte);
    }
}

}  // namespace
}  // namespace kf::win32
