// The auto-repeat learnt from a terminal's characters: common set-ups teach
// their delay and rate; taps, however they fall, teach nothing.
#include "keys/repeat_learner.h"

#include <gtest/gtest.h>

#include <vector>

namespace kf::keys {
namespace {

const Clock::time_point start{};

// Whole clock ticks are kept and any remainder is cut off, so a gap of 33.33 ms reaches the
// learner without first being rounded to a millisecond.
Clock::time_point at(double ms) {
    return start + std::chrono::duration_cast<Clock::duration>(
                       std::chrono::duration<double, std::milli>(ms));
}

// The characters of W held from `from` for `repeats` repeats.
std::vector<double> hold(double from, int delay, double gap, int repeats) {
    // The rate counts from the first repeat, not from the press: hold(0, 500, 33, 5) gives 0, 500,
    // 533, 566, 599 and 632, one time more than `repeats`.
    std::vector<double> times{from};
    for (int repeat = 0; repeat < repeats; ++repeat) times.push_back(from + delay + repeat * gap);
    return times;
}

// The learner comes by reference and keeps what it learnt, so a test can feed it a hold and then
// go on asking it about single keys.
std::vector<bool> feed(RepeatLearner& learner, const std::vector<double>& times, int key = 'W') {
    std::vector<bool> continued;
    for (double time : times) continued.push_back(learner.key(key, at(time)));
    return continued;
}

TEST(RepeatLearner, AHeldKeyTeachesItsDelayAndRate) {
    const struct {
        int delay;
        int hertz;
    } settings[] = {{250, 30}, {500, 30}, {500, 25}, {660, 25}, {300, 40}, {600, 15}};
    for (const auto& [delay, hertz] : settings) {
        RepeatLearner learner;
        const double gap = 1000.0 / hertz;
        const std::vector<bool> continued = feed(learner, hold(0, delay, gap, 8));
        EXPECT_FALSE(continued.front()) << delay << " ms: the press starts a run";
        for (std::size_t i = 1; i < continued.size(); ++i) EXPECT_TRUE(continued[i]) << i;
        ASSERT_EQ(learner.delay(), Millis(delay)) << delay << " ms, " << hertz << " Hz";
        ASSERT_TRUE(learner.interval());
        // The tolerance leaves room for an interval in whole milliseconds: 30 Hz is a gap of 33.33
        // ms, and a learnt 33 passes.
        EXPECT_NEAR(static_cast<double>(learner.interval()->count()), gap, 1.5);
    }
}

TEST(RepeatLearner, TapsTeachNothing) {
    const struct {
        const char* name;
        std::vector<double> times;
    } cases[] = {
        {"a tap", {0}},
        {"taps at a person's pace", {0, 150, 300, 450, 600, 750}},
        {"a pause, then a quick second tap", {0, 400, 500}},
        {"a pause, then two quick taps", {0, 300, 400, 490}},
        {"a press and one repeat", {0, 500, 533}},
        {"a press and two repeats", {0, 500, 533, 566}},
        {"repeats at no steady rate", {0, 500, 520, 580, 590, 650}},
    };
    // Each case gets a learner of its own, as times that begin at 0 again would make no sense to a
    // used one.
    for (const auto& c : cases) {
        RepeatLearner learner;
        feed(learner, c.times);
        EXPECT_FALSE(learner.delay()) << c.name;
        EXPECT_FALSE(learner.interval()) << c.name;
    }
}

TEST(RepeatLearner, OnceKnownTheDelayTellsASecondPressFromARepeat) {
    RepeatLearner learner;
    // The hold ends at 632 ms. The character at 2200 comes 200 ms after the one at 2000, short of
    // the learnt 500, so it counts as a press itself. The one at 2700 is on time measured from
    // 2200, not from 2000. The A at 2733 would fit the 33 ms rate, but a run belongs to one key.
    feed(learner, hold(0, 500, 33, 5));
    ASSERT_EQ(learner.delay(), Millis(500));
    EXPECT_FALSE(learner.key('W', at(2000))) << "a new press";
    EXPECT_FALSE(learner.key('W', at(2200))) << "too soon for the first repeat";
    EXPECT_TRUE(learner.key('W', at(2700))) << "the first repeat, on time";
    EXPECT_FALSE(learner.key('A', at(2733))) << "another key";
    EXPECT_EQ(learner.last_key(), 'A');
}

}  // namespace
}  // namespace kf::keys
