// The key model of every terminal that reports releases: a polling test sees
// a press made since the game last looked, once; held keys stay exact.
#include "console/exact_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kf {
namespace {

// The zero point of the events' times. Tests give each event its time as an offset from here, so
// the gaps between keys are exact.
const Clock::time_point start{};

// Builds one event as a terminal would report it. ctrl tells whether Ctrl is held while another
// key acts; an event of the Ctrl key itself is marked as a modifier instead, and is the left one
// here.
KeyEvent key(KeyAction action, int code, bool ctrl = false) {
    KeyEvent event;
    event.action = action;
    event.virtual_key = code;
    event.ctrl = ctrl;
    event.exact = true;
    if (code == vk::control) {
        event.modifier = true;
        event.ctrl_key = CtrlKey::left;
    }
    return event;
}

// A script of a polling screen: key events, looks and the blocks (sleeps)
// between them. A look tests Ctrl and Z as the game's chord does, or one
// key; what each look saw is written down.
struct Step {
    enum Kind { press, release, look, chord, block } kind;
    // For a chord this is the key tested along with Ctrl; a block leaves it at 0 and does not use
    // it.
    int code = 0;
};
Step press(int code) {
    return {Step::press, code};
}
Step release(int code) {
    return {Step::release, code};
}
Step look(int code) {
    return {Step::look, code};
}
const Step chord_look{Step::chord, 'Z'};
const Step block{Step::block};

// Runs the script on a fresh key model with no chord window. Every event carries the same time, so
// the order of the steps alone decides the outcome. The result has one entry for each look or
// chord step, in order.
std::vector<bool> play(const std::vector<Step>& steps) {
    ExactKeys keys(Millis(0));
    std::vector<bool> seen;
    for (const Step& step : steps) {
        // Taken before the step is fed, so an event carries the Ctrl state left by the steps
        // before it. After press(ctrl), a press of Z is fed with ctrl true; Ctrl's own events are
        // fed with it false.
        const bool ctrl = keys.held(vk::control) && step.code != vk::control;
        switch (step.kind) {
            case Step::press:
                keys.feed(key(KeyAction::press, step.code, ctrl), start);
                break;
            case Step::release:
                keys.feed(key(KeyAction::release, step.code, ctrl), start);
                break;
            case Step::look:
                seen.push_back(keys.is_down(step.code));
                break;
            case Step::chord:
                seen.push_back(keys.is_down(vk::control) && keys.is_down(step.code));
                break;
            case Step::block:
                // A block closes the turn, and with it the life of a tap. In "a tap counts once"
                // both looks before the second block see W, and the looks after it do not.
                keys.end_turn();
                break;
        }
    }
    return seen;
}

TEST(TapLatch, APressSinceTheLastLookCountsOnceHeldKeysStayExact) {
    const int W = 'W';
    const int ctrl = vk::control;
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<bool> seen;
    } cases[] = {
        {"a tap between two looks",
         {look(W), block, press(W), release(W), block, look(W)},
         {false, true}},
        {"a tap counts once",
         {press(W), release(W), block, look(W), look(W), block, look(W), block, look(W)},
         {true, true, false, false}},
        {"a held key, to its release",
         {press(W), look(W), block, look(W), block, release(W), look(W), block, look(W)},
         {true, true, false, false}},
        {"a tap, then a hold",
         {press(W), release(W), press(W), block, look(W), block, look(W), release(W), block,
          look(W)},
         {true, true, false}},
        {"Ctrl+Z tapped: both keys",
         {press(ctrl), press('Z'), release('Z'), release(ctrl), block, chord_look, block,
          chord_look},
         {true, false}},
        {"Z tapped, Ctrl held",
         {press(ctrl), block, chord_look, press('Z'), release('Z'), block, chord_look, block,
          chord_look},
         {false, true, false}},
        {"a tap of another key",
         {press('X'), release('X'), block, chord_look, look(W)},
         {false, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(play(c.steps), c.seen) << c.name;
}

TEST(TapLatch, AWaitTakesThePressesBeforeItAndForgettingDropsThem) {
    // With a window of 50 ms, A at 100 ms is too late to join D's turn and has to wait for a turn
    // of its own.
    ExactKeys keys(Millis(50));
    keys.feed(key(KeyAction::press, 'D'), start);
    keys.feed(key(KeyAction::release, 'D'), start + Millis(5));
    keys.feed(key(KeyAction::press, 'A'), start + Millis(100));
    keys.feed(key(KeyAction::release, 'A'), start + Millis(105));
    ASSERT_TRUE(keys.take_turn());
    EXPECT_TRUE(keys.is_down('D')) << "the turn's own key";
    EXPECT_FALSE(keys.is_down('A')) << "typed ahead: its own wait's, no tap of this turn";
    // Ends D's turn, so that the next take_turn hands out A. A was let go at 105 ms, yet it still
    // counts as down in the turn its press opens.
    keys.end_turn();
    ASSERT_TRUE(keys.take_turn());
    EXPECT_TRUE(keys.is_down('A'));

    keys.end_turn();
    keys.feed(key(KeyAction::press, 'Z', true), start + Millis(200));
    keys.feed(key(KeyAction::release, 'Z'), start + Millis(205));
    // Both traces of the tap have to go: the latch that is_down would report and the queued press
    // that take_turn would hand out.
    keys.forget_presses();
    EXPECT_FALSE(keys.is_down('Z'));
    EXPECT_FALSE(keys.take_turn());
}

TEST(TapLatch, RepeatsOfAKeyHeldWhenForgottenAreNoTaps) {
    ExactKeys keys(Millis(0));
    keys.feed(key(KeyAction::press, 'W'), start);
    keys.forget_presses();
    // This repeat belongs to a hold that began before the forgetting. Taken for a new press, it
    // would, with the release after it, look like a tap of W and also queue a turn.
    keys.feed(key(KeyAction::repeat, 'W'), start);
    keys.feed(key(KeyAction::release, 'W'), start);
    keys.end_turn();
    EXPECT_FALSE(keys.is_down('W'));
    EXPECT_FALSE(keys.take_turn());
}

}  // namespace
}  // namespace kf
