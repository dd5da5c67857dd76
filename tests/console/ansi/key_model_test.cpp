#include "console/ansi/key_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kf::posix {
namespace {

KeyEvent event(std::string_view bytes) {
    const Parsed parsed = parse_input(bytes, false);
    EXPECT_EQ(parsed.outcome, Outcome::event);
    return parsed.event.key;
}

const Clock::time_point start{};

Clock::time_point at(int milliseconds) {
    return start + Millis(milliseconds);
}

// Events of the protocol with releases: a held set that is exactly the keys down.
class ExactKeys : public testing::Test {
  protected:
    void feed(std::string_view bytes) { model.feed(event(bytes), at(0), false); }
    bool down(int key) { return model.is_down(key, at(0)); }
    KeyModel model{true};
};

TEST_F(ExactKeys, HeldSetFollowsPressesAndReleases) {
    const struct {
        const char* bytes;
        bool nine, s, ctrl;
    } steps[] = {
        {"\x1b[57u", true, false, false},         // 9 down
        {"\x1b[115u", true, true, false},         // S with it
        {"\x1b[57;1:3u", false, true, false},     // 9 up
        {"\x1b[57442;5u", false, true, true},     // left Ctrl down
        {"\x1b[115;5:2u", false, true, true},     // S repeats under Ctrl
        {"\x1b[57448;5u", false, true, true},     // right Ctrl too
        {"\x1b[57442;5:3u", false, true, true},   // left up, right still down
        {"\x1b[57448;1:3u", false, true, false},  // right up
        {"\x1b[115;1:3u", false, false, false},   // S up
    };
    for (const auto& step : steps) {
        feed(step.bytes);
        EXPECT_EQ(down('9'), step.nine) << step.bytes + 1;
        EXPECT_EQ(down('S'), step.s) << step.bytes + 1;
        EXPECT_EQ(down(vk::control), step.ctrl) << step.bytes + 1;
    }
}

TEST_F(ExactKeys, CtrlBitOfAKeyEventTellsCtrlWithoutItsOwnEvent) {
    feed("\x1b[122;5u");
    EXPECT_TRUE(down(vk::control));
    EXPECT_TRUE(down('Z'));
    feed("\x1b[122;1:3u");
    EXPECT_FALSE(down(vk::control));
    EXPECT_FALSE(down('Z'));
}

TEST_F(ExactKeys, ATapBetweenTwoLooksIsSeenByTheNextLookOnly) {
    const char* taps[] = {"\x1b[122;5u\x1b[122;5:3u\x1b[57442;1:3u", "\x1a"};
    feed("\x1b[57442;5u");  // Ctrl down, then Z tapped under it
    for (const char* tap : taps) {
        model.end_turn();
        for (std::string_view rest = tap; !rest.empty();) {
            const Parsed parsed = parse_input(rest, false);
            model.feed(parsed.event.key, at(0), true);
            rest.remove_prefix(parsed.length);
        }
        model.end_turn();  // a sleep between two looks
        EXPECT_TRUE(down(vk::control) && down('Z')) << tap + 1;
        model.end_turn();
        EXPECT_FALSE(down('Z')) << tap + 1;
    }
}

TEST_F(ExactKeys, KeypadDigitIsNotTheDigitRow) {
    feed("\x1b[57400u");
    EXPECT_TRUE(down(vk::numpad0 + 1));
    EXPECT_FALSE(down('1'));
}

TEST_F(ExactKeys, PressesAndRepeatsEachEndOneWaitModifiersNone) {
    feed("\x1b[57442;5u");
    feed("\x1b[57441;6u");
    EXPECT_FALSE(model.take_press(at(0)));
    feed("\x1b[100u");
    feed("\x1b[100;1:2u");
    feed("\x1b[100;1:3u");
    EXPECT_TRUE(model.take_press(at(0)));
    EXPECT_TRUE(model.take_press(at(0)));
    EXPECT_FALSE(model.take_press(at(0)));
}

// With releases a key wait keeps a chord window open after its press.
class ChordKeys : public testing::Test {
  protected:
    void feed(int ms, std::string_view bytes) { model.feed(event(bytes), at(ms), false); }
    int turns() {
        int taken = 0;
        while (model.take_press(at(1000))) ++taken;
        return taken;
    }
    static constexpr int window = 50;
    KeyModel model{true, Millis(window)};
};

TEST_F(ChordKeys, KeysPressedWithinTheWindowJoinItsTurn) {
    feed(0, "\x1b[100u");  // D
    ASSERT_TRUE(model.take_press(at(0)));
    EXPECT_EQ(model.chord_open_until(at(0)), at(window));
    feed(20, "\x1b[115u");  // S, 20 ms later
    EXPECT_EQ(model.chord_open_until(at(20)), at(window));
    EXPECT_FALSE(model.chord_open_until(at(window)));
    EXPECT_TRUE(model.is_down('D', at(window)));
    EXPECT_TRUE(model.is_down('S', at(window)));
    feed(80, "\x1b[97u");  // A, after the window: the next turn
    EXPECT_EQ(turns(), 1);
}

TEST_F(ChordKeys, AReleaseEndsTheWindowAndTheTapCountsUntilTheGameBlocks) {
    feed(0, "\x1b[100u");
    ASSERT_TRUE(model.take_press(at(0)));
    feed(10, "\x1b[100;1:3u");
    EXPECT_FALSE(model.chord_open_until(at(10)));
    EXPECT_TRUE(model.is_down('D', at(10)));
    feed(15, "\x1b[97u");  // A after the release: a turn of its own
    model.end_turn();
    EXPECT_FALSE(model.is_down('D', at(15)));
    EXPECT_EQ(turns(), 1);
}

TEST_F(ChordKeys, QueuedPressesJoinByTheirTimesUntilARelease) {
    const struct {
        const char* name;
        std::vector<std::pair<int, const char*>> events;
        int turns;
    } cases[] = {
        {"D, A 10 ms later", {{0, "\x1b[100u"}, {10, "\x1b[97u"}}, 1},
        {"D, A 80 ms later", {{0, "\x1b[100u"}, {80, "\x1b[97u"}}, 2},
        {"D tapped, then A", {{0, "\x1b[100u"}, {5, "\x1b[100;1:3u"}, {10, "\x1b[97u"}}, 2},
        {"Ctrl, then Z", {{0, "\x1b[57442;5u"}, {10, "\x1b[122;5u"}}, 1},
        {"Ctrl alone", {{0, "\x1b[57442;5u"}, {10, "\x1b[57442;1:3u"}}, 0},
    };
    for (const auto& c : cases) {
        model = KeyModel(true, Millis(window));
        for (const auto& [ms, bytes] : c.events) feed(ms, bytes);
        EXPECT_EQ(turns(), c.turns) << c.name;
    }
}

TEST_F(ChordKeys, NoWindowWithoutReleases) {
    KeyModel legacy(false, Millis(window));
    legacy.feed(event("d"), at(0), false);
    legacy.feed(event("a"), at(5), false);
    ASSERT_TRUE(legacy.take_press(at(5)));
    EXPECT_FALSE(legacy.chord_open_until(at(5)));
    EXPECT_TRUE(legacy.take_press(at(6)));
}

// Bytes alone, no releases: presses count as down for a while.
class LegacyKeys : public testing::Test {
  protected:
    void wait_for(std::string_view bytes, int read_ms, int ends_ms) {
        model.feed(event(bytes), at(read_ms), false);
        ASSERT_TRUE(model.take_press(at(ends_ms)));
    }
    void poll_in(std::string_view bytes, int ms) { model.feed(event(bytes), at(ms), true); }
    KeyModel model{false};
    static constexpr int hold = static_cast<int>(KeyModel::hold.count());
};

TEST_F(LegacyKeys, PressThatEndedTheWaitIsDownForTheTestsAfterIt) {
    // Typed long before the wait took it: it counts from the end of the wait.
    wait_for("\x1a", 0, 5000);
    EXPECT_TRUE(model.is_down(vk::control, at(5000)));
    EXPECT_TRUE(model.is_down('Z', at(5000)));
    EXPECT_FALSE(model.is_down('E', at(5000)));
    EXPECT_TRUE(model.is_down('Z', at(5000 + hold)));
    EXPECT_FALSE(model.is_down('Z', at(5000 + hold + 1)));
}

TEST_F(LegacyKeys, NextWaitReplacesTheKeyDown) {
    wait_for("d", 0, 0);
    wait_for("s", 10, 10);
    EXPECT_TRUE(model.is_down('S', at(10)));
    EXPECT_FALSE(model.is_down('D', at(10)));
}

TEST_F(LegacyKeys, PressTypedAheadIsNotDownBeforeItsWait) {
    model.feed(event("a"), at(0), false);
    model.feed(event("b"), at(0), false);
    ASSERT_TRUE(model.take_press(at(0)));
    EXPECT_TRUE(model.is_down('A', at(0)));
    EXPECT_FALSE(model.is_down('B', at(0)));
    ASSERT_TRUE(model.take_press(at(1)));
    EXPECT_TRUE(model.is_down('B', at(1)));
}

TEST_F(LegacyKeys, KeysTypedAheadDuringATurnAreTurnsOfTheirOwn) {
    // S S Ctrl+S typed faster than the game plays them: the tests of the
    // first turn read the rest while it is still held, and leave them queued.
    wait_for("s", 0, 0);
    poll_in("s", 2);
    poll_in("\x13", 3);
    EXPECT_TRUE(model.is_down('S', at(4)));
    EXPECT_FALSE(model.is_down(vk::control, at(4)));
    ASSERT_TRUE(model.take_press(at(5)));
    EXPECT_FALSE(model.is_down(vk::control, at(5)));
    ASSERT_TRUE(model.take_press(at(6)));
    EXPECT_TRUE(model.is_down(vk::control, at(6)));
    EXPECT_TRUE(model.is_down('S', at(6)));
    EXPECT_FALSE(model.take_press(at(7)));
}

TEST_F(LegacyKeys, PressSeenWhilePollingIsDownAtThatPoll) {
    poll_in("\x1a", 1000);
    EXPECT_TRUE(model.is_down(vk::control, at(1000)));
    EXPECT_TRUE(model.is_down('Z', at(1000)));
    EXPECT_FALSE(model.is_down('Z', at(1000 + hold + 1)));
}

TEST_F(LegacyKeys, AutoRepeatKeepsAPolledKeyDown) {
    for (int ms = 0; ms <= 500; ms += 33) {
        poll_in("w", ms);
        EXPECT_TRUE(model.is_down('W', at(ms + 25))) << ms;
    }
    EXPECT_FALSE(model.is_down('W', at(500 + hold + 1)));
}

TEST_F(LegacyKeys, OnceTheRateIsKnownAHeldKeyEndsWhenItsRepeatIsOverdue) {
    // W held: its press, the 500 ms pause, then repeats 33 ms apart.
    poll_in("w", 0);
    int last = 500;
    for (int ms = 500; ms <= 800; ms += 33) poll_in("w", last = ms);
    EXPECT_EQ(model.repeat_delay(), Millis(500));
    EXPECT_TRUE(model.is_down('W', at(last + 50)));
    // Two repeats missed: let go, sooner than a press without a known rate.
    EXPECT_FALSE(model.is_down('W', at(last + 67)));
}

// Where the held keys come from the X server, the presses only add what a
// look could miss: a polled press once for each key it covers, the press
// that ended a wait for the tests of its turn.
TEST_F(LegacyKeys, WithHeldKeysKnownAPolledPressCountsAtOneLook) {
    poll_in("w", 0);
    EXPECT_TRUE(model.pressed('W', at(10)));
    EXPECT_FALSE(model.pressed('W', at(20)));
    poll_in("\x1a", 30);
    EXPECT_TRUE(model.pressed(vk::control, at(31)));
    EXPECT_TRUE(model.pressed('Z', at(31)));  // the chord's second test
    EXPECT_FALSE(model.pressed('Z', at(32)));
    EXPECT_FALSE(model.take_press(at(33)));  // acted on: no wait takes it
    wait_for("d", 40, 40);
    EXPECT_TRUE(model.pressed('D', at(41)));
    EXPECT_TRUE(model.pressed('D', at(40 + hold)));
    EXPECT_FALSE(model.pressed('D', at(41 + hold)));
}

TEST_F(LegacyKeys, PolledPressThatCountedIsNotTakenAgainByAWait) {
    poll_in("\x1a", 0);
    EXPECT_TRUE(model.is_down(vk::control, at(0)));
    EXPECT_TRUE(model.is_down('Z', at(0)));  // the chord's second test still sees it
    EXPECT_FALSE(model.take_press(at(1)));
}

TEST_F(LegacyKeys, PolledPressNobodyAskedForEndsTheNextWait) {
    poll_in("x", 0);
    EXPECT_FALSE(model.is_down('Z', at(0)));
    EXPECT_TRUE(model.take_press(at(1)));
    EXPECT_TRUE(model.is_down('X', at(1)));
}

}  // namespace
}  // namespace kf::posix
