// The scripted terminal's press queue, as the real terminals have one: a key
// that goes down while the game polls is a press, its auto-repeats are more,
// and key waits take them before the script's next press.
#include <gtest/gtest.h>

#include "support/scripted_terminal.h"

namespace kf::test {
namespace {

TEST(PressQueue, TimedPressAndItsRepeatsEndLaterWaitsUntilForgotten) {
    ScriptedTerminal term;
    term.press("", {{Millis(100), Keys::of("W")}, {Millis(1000), Keys{}}}).press("X");
    term.wait_key();
    term.sleep_until(term.now() + Millis(100));
    EXPECT_EQ(term.presses_queued(), 1U) << "the press";
    term.sleep_until(term.now() + Millis(500 + 33 * 3));
    EXPECT_EQ(term.presses_queued(), 5U) << "and a repeat every 33 ms after 500 ms";
    term.wait_key();
    EXPECT_EQ(term.presses_left(), 1U) << "a queued press ended the wait";
    EXPECT_TRUE(term.key_down('W'));
    term.sleep_until(term.now() + Millis(400));
    EXPECT_FALSE(term.key_down('W'));
    EXPECT_GT(term.presses_queued(), 0U) << "it repeated until let go";
    term.forget_presses();
    term.sleep_until(term.now() + Millis(1000));
    EXPECT_EQ(term.presses_queued(), 0U) << "no repeats once W is let go";
    term.wait_key();
    EXPECT_EQ(term.presses_left(), 0U);
}

TEST(PressQueue, KeepsTheNewestPresses) {
    ScriptedTerminal term;
    term.press("", {{Millis(0), Keys::of("W")}});
    term.wait_key();
    term.sleep_until(term.now() + Millis(10000));
    EXPECT_EQ(term.presses_queued(), ScriptedTerminal::most_queued);
}

}  // namespace
}  // namespace kf::test
