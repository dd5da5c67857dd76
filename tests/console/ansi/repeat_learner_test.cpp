// The auto-repeat learnt from a terminal's characters: delays of common
// set-ups, their rates, taps and holds.
#include "console/ansi/repeat_learner.h"

#include <gtest/gtest.h>

#include <vector>

namespace kf::posix {
namespace {

using Held = RepeatLearner::Held;

const Clock::time_point start{};

Clock::time_point at(double ms) {
    return start + std::chrono::duration_cast<Clock::duration>(
                       std::chrono::duration<double, std::milli>(ms));
}

// The characters of W held from `from` for `repeats` repeats.
std::vector<double> hold(double from, int delay, double gap, int repeats) {
    std::vector<double> times{from};
    for (int repeat = 0; repeat < repeats; ++repeat) times.push_back(from + delay + repeat * gap);
    return times;
}

void feed(RepeatLearner& learner, const std::vector<double>& times, int key = 'W') {
    for (double time : times) learner.key(key, at(time));
}

struct Setting {
    int delay;
    int hertz;
};

class CommonSettings : public testing::TestWithParam<Setting> {};

TEST_P(CommonSettings, AHoldTeachesDelayAndRateAndEndsWhenItsRepeatIsOverdue) {
    const auto [delay, hertz] = GetParam();
    const double gap = 1000.0 / hertz;
    const std::vector<double> first = hold(0, delay, gap, 20);
    RepeatLearner learner;
    for (std::size_t i = 0; i < first.size(); ++i) {
        learner.key('W', at(first[i]));
        const double next = i + 1 < first.size() ? first[i + 1] : first[i] + 1;
        // Between this character and the next the key is held: pressed in
        // the pause, repeating once the repeats come.
        const Held expected = i == 0 ? Held::pressed : Held::repeating;
        for (double now = first[i]; now < next; now += 5) {
            ASSERT_EQ(learner.held('W', at(now)), expected) << delay << " ms, " << now;
        }
    }
    ASSERT_EQ(learner.delay(), Millis(delay));
    ASSERT_TRUE(learner.interval());
    EXPECT_NEAR(static_cast<double>(learner.interval()->count()), gap, 1.5);
    EXPECT_FALSE(learner.held('A', at(first.back())) == Held::repeating);

    // Let go: up once the next repeat is overdue, and not before it is due.
    const double last = first.back();
    EXPECT_EQ(learner.held('W', at(last + gap * 1.2)), Held::repeating);
    EXPECT_EQ(learner.held('W', at(last + 2 * gap + 61)), Held::up);

    // A tap now: a guess for the pause, then known to be a tap, whatever
    // the setting, well before the longest pause when the setting is short.
    const double tap = last + 1000;
    learner.key('W', at(tap));
    EXPECT_EQ(learner.held('W', at(tap + delay - 5)), Held::pressed);
    const double known = tap + delay + learner.repeat_overdue().count() + 1;
    EXPECT_EQ(learner.held('W', at(known)), Held::up);
    if (delay < 400) {
        EXPECT_LT(known - tap, 600);
    }

    // Held again across a turn of other keys: the learnt pause tells the
    // first repeat from a second press.
    const double again = tap + 2000;
    feed(learner, {again - 300}, 'D');
    feed(learner, hold(again, delay, gap, 3));
    EXPECT_EQ(learner.held('W', at(again + delay + 2 * gap + 5)), Held::repeating);
    EXPECT_EQ(learner.held('D', at(again + delay + 2 * gap + 5)), Held::up);
}

INSTANTIATE_TEST_SUITE_P(DelaysAndRates, CommonSettings,
                         testing::Values(Setting{250, 25}, Setting{250, 40}, Setting{500, 30},
                                         Setting{500, 25}, Setting{660, 25}, Setting{660, 40}));

TEST(RepeatLearner, WhatIsNotARepeat) {
    RepeatLearner learner;
    // A tap before anything is learnt: the longest pause is assumed.
    feed(learner, {0});
    EXPECT_EQ(learner.held('W', at(650)), Held::pressed);
    EXPECT_EQ(learner.held('W', at(701)), Held::up);
    EXPECT_FALSE(learner.delay());

    // Two taps 400 ms apart with nothing after them teach no delay.
    feed(learner, {2000, 2400});
    EXPECT_EQ(learner.held('W', at(2600)), Held::up);
    EXPECT_FALSE(learner.delay());

    // Once 500 ms is learnt, a second press 300 ms after the first is a
    // press of its own, not the first repeat.
    feed(learner, hold(5000, 500, 33, 4));
    ASSERT_EQ(learner.delay(), Millis(500));
    feed(learner, {8000, 8300});
    EXPECT_EQ(learner.held('W', at(8300 + 400)), Held::pressed);
    EXPECT_EQ(learner.delay(), Millis(500));

    // Another key's character ends the run: only the key pressed last repeats.
    feed(learner, {9000, 9500, 9533});
    feed(learner, {9540}, 'S');
    EXPECT_EQ(learner.held('W', at(9545)), Held::up);
    EXPECT_EQ(learner.held('S', at(9545)), Held::pressed);
}

}  // namespace
}  // namespace kf::posix
