// W on a terminal without key releases, as level 8 reads it: the key model
// fed with the bytes a held or tapped W sends at real auto-repeat timings,
// sampled once a tick as the level samples it. Also the presses a polling
// screen leaves behind, which a key wait must not take.
#include "chapter2/jet_key.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "console/ansi/key_model.h"
#include "support/case_names.h"

namespace kf::posix {
namespace {

constexpr Millis tick{50};
const Clock::time_point start{};

KeyEvent key(std::string_view bytes) {
    const Parsed parsed = parse_input(bytes, false);
    EXPECT_EQ(parsed.outcome, Outcome::event);
    return parsed.event.key;
}

// A W held for a while: its press, then after the auto-repeat delay one
// repeat per period until it is let go. A tap is held for less than the delay.
struct Stroke {
    Millis held_for;
    Millis delay;
    Millis period;
};

void PrintTo(const Stroke& stroke, std::ostream* os) {
    *os << "held " << stroke.held_for.count() << " ms, repeats after " << stroke.delay.count()
        << " ms every " << stroke.period.count() << " ms";
}

constexpr Millis pressed_at{10};

std::vector<Clock::time_point> bytes_of(const Stroke& stroke) {
    std::vector<Clock::time_point> bytes{start + pressed_at};
    for (Millis at = stroke.delay; at < stroke.held_for; at += stroke.period) {
        bytes.push_back(start + pressed_at + at);
    }
    return bytes;
}

// The first tick at or after a time.
int tick_at(Millis at) {
    return static_cast<int>((at + tick - Millis(1)) / tick);
}

// The height after each tick from the one that first sees the press on, over
// the height before it: +2 a lift, -1 a fall. The bytes read since the last
// tick reach the key model at the tick's poll.
std::vector<int> heights(const Stroke& stroke, int ticks, KeyModel model = KeyModel(false)) {
    JetKey jet(false);
    const std::vector<Clock::time_point> bytes = bytes_of(stroke);
    std::size_t next = 0;
    std::vector<int> heights;
    int height = 0;
    for (int at = tick_at(pressed_at); at < tick_at(pressed_at) + ticks; ++at) {
        const Clock::time_point now = start + at * tick;
        for (; next < bytes.size() && bytes[next] <= now; ++next) model.feed(key("w"), now, true);
        height += jet.lifts(model.is_down('W', now), now, model.repeat_delay()) ? 2 : -1;
        heights.push_back(height);
    }
    return heights;
}

// The tick, counted as `heights` counts them, that first sees a byte sent
// this long after the press.
int tick_of(Millis after_press) {
    return tick_at(pressed_at + after_press) - tick_at(pressed_at);
}

class HeldW : public testing::TestWithParam<Stroke> {};

// Held: the press lifts, the pause before the repeats keeps the height, the
// repeats climb, and the fall starts within two ticks of letting go.
TEST_P(HeldW, ClimbsAcrossTheAutoRepeatPause) {
    const Stroke& stroke = GetParam();
    const std::vector<int> h = heights(stroke, 60);
    const int first_repeat = tick_of(stroke.delay);
    const int let_go = tick_of(stroke.held_for);
    EXPECT_EQ(h[1], 4) << "two ticks of lift at the press";
    for (int at = 1; at <= first_repeat; ++at) EXPECT_GE(h[at], 2) << "tick " << at;
    EXPECT_GE(h[let_go] - h[first_repeat], 2 * (let_go - first_repeat) - 2);
    for (int at = let_go + 3; at < 60; ++at) EXPECT_EQ(h[at] - h[at - 1], -1) << "tick " << at;
}

INSTANTIATE_TEST_SUITE_P(CommonSetUps, HeldW,
                         testing::Values(Stroke{Millis(1500), Millis(250), Millis(33)},
                                         Stroke{Millis(1500), Millis(500), Millis(33)},
                                         Stroke{Millis(1500), Millis(600), Millis(40)},
                                         Stroke{Millis(1500), Millis(660), Millis(40)}),
                         test::PrintedName());

// Tapped: two ticks of lift and no more; the height holds until the longest
// pause is over, then the player falls.
TEST(TappedW, LiftsTwoTicksThenHoldsTheHeightThenFalls) {
    const std::vector<int> h = heights(Stroke{Millis(80), Millis(500), Millis(33)}, 30);
    EXPECT_EQ(h[0], 2);
    EXPECT_EQ(h[1], 4);
    for (int at = 2; at < tick_of(JetKey::longest_pause); ++at) {
        EXPECT_LE(h[at], 4) << "tick " << at;
        EXPECT_GE(h[at], 2) << "tick " << at;
    }
    for (int at = tick_of(JetKey::longest_pause) + 1; at < 30; ++at) {
        EXPECT_EQ(h[at] - h[at - 1], -1) << "tick " << at;
    }
}

// Once a hold has shown a short pause, a tap falls as soon as the pause is
// over without a repeat, not after the longest pause.
TEST(TappedW, FallsOnceTheLearntPauseIsOver) {
    const Stroke tap{Millis(80), Millis(250), Millis(33)};
    KeyModel model(false);
    for (int repeat = 0; repeat < 10; ++repeat) {
        const Millis at = repeat == 0 ? Millis(0) : Millis(250 + 33 * (repeat - 1));
        model.feed(key("w"), start - Millis(5000) + at, true);
    }
    ASSERT_EQ(model.repeat_delay(), Millis(250));
    const std::vector<int> h = heights(tap, 30, model);
    const int pause_over = tick_of(Millis(250) + JetKey::pause_margin) + 1;
    ASSERT_LT(pause_over, tick_of(JetKey::longest_pause));
    for (int at = pause_over + 1; at < 30; ++at) EXPECT_EQ(h[at] - h[at - 1], -1) << "tick " << at;
}

TEST(ForgetPresses, DropsWhatPollingQueuedAndTheRepeatsOfAKeyStillHeld) {
    KeyModel exact(true);
    exact.feed(key("\x1b[119u"), start, true);      // W pressed
    exact.feed(key("\x1b[119;1:2u"), start, true);  // and repeating
    exact.forget_presses();
    EXPECT_FALSE(exact.take_press(start));
    EXPECT_TRUE(exact.is_down('W', start));
    exact.feed(key("\x1b[119;1:2u"), start, false);  // still held, repeating
    EXPECT_FALSE(exact.take_press(start));
    exact.feed(key("\x1b[120u"), start, false);  // X, after the forgetting
    EXPECT_TRUE(exact.take_press(start));
    exact.feed(key("\x1b[119;1:3u"), start, false);  // W let go, pressed anew, repeating
    exact.feed(key("\x1b[119u"), start, false);
    exact.feed(key("\x1b[119;1:2u"), start, false);
    EXPECT_TRUE(exact.take_press(start));
    EXPECT_TRUE(exact.take_press(start));

    KeyModel legacy(false);
    legacy.feed(key("x"), start, true);  // typed while polling, never asked for
    legacy.forget_presses();
    EXPECT_FALSE(legacy.take_press(start));
}

}  // namespace
}  // namespace kf::posix
