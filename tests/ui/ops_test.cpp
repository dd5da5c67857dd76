/*
 * Runs the console helpers for story text, key chords, waits, colours and notices against a
 * scripted terminal that records output, sleeps and attributes. A test queues a key press,
 * optionally with timed changes, and pause takes it up; the changes then come due as the called
 * code sleeps. So pause has to stand between the press and the call under test.
 */
#include "ui/ops.h"

#include <gtest/gtest.h>

#include "level/reward.h"
#include "shell/state.h"
#include "support/fresh_game.h"

namespace kf {
namespace {

using test::ColourRun;
using test::Keys;
using test::ScriptedTerminal;

class ConsoleOps : public ::testing::Test, protected test::FreshGame {};

TEST_F(ConsoleOps, StoryOfNothingSetsColoursAndEndsTheLine) {
    print(term, "");
    EXPECT_EQ(term.output(), "\n");
    EXPECT_EQ(term.attribute(), 0x7);
    EXPECT_TRUE(term.sleeps().empty());
}

TEST_F(ConsoleOps, StoryBlankStartsANewLineAndEveryByteTakesAStep) {
    print(term, "a b");
    EXPECT_EQ(term.output(), "a\nb\n");
    // Three bytes at 30 ms each; the blank costs a step although it shows as a line break.
    EXPECT_EQ(term.total_slept(), Millis(90));
    EXPECT_EQ(term.runs().front().attribute, 0xD);
}

TEST_F(ConsoleOps, StoryDoubleByteGlyphTakesTwoStepsAndIsWrittenWhole) {
    print(term, "我a");
    EXPECT_EQ(term.sleeps(), (std::vector<Millis>{Millis(30), Millis(30), Millis(30)}));
    EXPECT_EQ(term.lines(), (std::vector<std::string>{"我a"}));
    EXPECT_EQ(term.attribute_of("我"), 0xD);
}

TEST_F(ConsoleOps, StoryStarPausesTwoSecondsAndIsNeverShown) {
    print(term, "a*b");
    EXPECT_EQ(term.output(), "ab\n");
    // The star costs its 2000 ms pause plus a step of its own: 2000 + 3 * 30.
    EXPECT_EQ(term.total_slept(), Millis(2090));
}

TEST_F(ConsoleOps, CtrlZHeldAtTheStartLetsOneByteThrough) {
    term.press("^Z");
    pause(term);
    print(term, "abc");
    // The key is looked at after a step, so the first byte is out before the cut. The closing line
    // end and the colour reset still happen.
    EXPECT_EQ(term.output(), "a\n");
    EXPECT_EQ(term.attribute(), 0x7);
    EXPECT_EQ(term.total_slept(), Millis(30));
}

TEST_F(ConsoleOps, CtrlZCutsBetweenTheHalvesOfAGlyph) {
    term.press("", {{Millis(40), Keys::of("^Z")}});
    pause(term);
    print(term, "我们");
    EXPECT_EQ(term.output(), "我\n");
    // The key goes down at 40 ms, inside the glyph's second step, and is seen at 60 ms. The glyph
    // stays whole and the next one never starts.
    EXPECT_EQ(term.total_slept(), Millis(60));
}

TEST_F(ConsoleOps, CtrlZTappedBetweenTwoLooksCutsTheStory) {
    // Pressed at 35 ms, let go at 40 ms: between the looks at 30 and 60 ms.
    term.press("", {{Millis(35), Keys::of("^Z")}, {Millis(40), Keys{}}});
    pause(term);
    print(term, "我们");
    EXPECT_EQ(term.output(), "我\n");
    EXPECT_EQ(term.total_slept(), Millis(60));
}

TEST_F(ConsoleOps, CtrlZDuringAStarPauseActsAfterThePauseAndItsStep) {
    term.press("", {{Millis(500), Keys::of("^Z")}});
    pause(term);
    print(term, "*ab");
    EXPECT_EQ(term.output(), "\n");
    // The pause is not cut short at 500 ms: it runs its 2000 ms, then the star's 30 ms step, and
    // only then does the cut come, before any letter.
    EXPECT_EQ(term.total_slept(), Millis(2030));
}

// In held, ^ stands for the Ctrl key, so "^" alone is Ctrl without a letter and "^ZE" is Ctrl with
// both letters down.
struct ChordCase {
    const char* held;
    bool (*test)(Terminal&);
    bool expected;
};

TEST_F(ConsoleOps, ChordsNeedCtrlAndTheirLetter) {
    const ChordCase cases[] = {
        {"^Z", &kf::exit, true}, {"Z", &kf::exit, false}, {"^", &kf::exit, false},
        {"^E", &Ctrl_E, true},   {"E", &Ctrl_E, false},   {"^W", &GUN_W, true},
        {"^A", &GUN_A, true},    {"^S", &GUN_S, true},    {"^D", &GUN_D, true},
        {"^D", &GUN_S, false},   {"^ZE", &Ctrl_E, true},  {"^Z", &Ctrl_E, false},
    };
    for (const ChordCase& chord : cases) {
        // Each pause replaces the keys held by the case before, so no chord carries over.
        term.press(chord.held);
        pause(term);
        EXPECT_EQ(chord.test(term), chord.expected) << chord.held;
    }
}

TEST_F(ConsoleOps, AChordReleasedDuringASleepIsMissed) {
    term.press("^Z", {{Millis(10), Keys{}}});
    pause(term);
    wait(term, Millis(30));
    // The chord test sees only keys down at the moment of the call, here 20 ms after the release.
    // The story printer differs: it also catches a tap between two looks.
    EXPECT_FALSE(kf::exit(term));
}

TEST_F(ConsoleOps, WaitSleepsWholeMilliseconds) {
    wait(term, Seconds(1));
    wait(term, Seconds(3));
    wait(term, Millis(30));
    wait(term, Seconds(2));
    EXPECT_EQ(term.sleeps(),
              (std::vector<Millis>{Millis(1000), Millis(3000), Millis(30), Millis(2000)}));
}

TEST_F(ConsoleOps, CoinRewardAddsAndLeavesItsColour) {
    coin = 40;
    get_coin(term, 10);
    EXPECT_EQ(coin, 50);
    EXPECT_EQ(term.attribute(), 0x6);
    EXPECT_EQ(term.output(), "\n恭喜获得:[金币]x10\n");
    EXPECT_EQ(term.attribute_of("恭喜获得:[金币]x10"), 0x6);
}

TEST_F(ConsoleOps, LogoPaintsEachGlyphInItsColour) {
    logo(term);
    // Neighbouring text in one colour forms a single run, so the line end belongs to the last
    // glyph's run; the colour is reset only after it.
    const std::vector<ColourRun> expected{{0xE, "新"}, {0x7, "·"},  {0x4, "翠"},  {0x6, "鸟"},
                                          {0x2, "迷"}, {0x1, "途"}, {0x5, "记\n"}};
    EXPECT_EQ(term.runs(), expected);
    EXPECT_EQ(term.attribute(), 0x7);
}

TEST_F(ConsoleOps, ClearEmptiesTheScreenAndNoticeIsShown) {
    say(term, 0xA, "hello");
    cls(term);
    EXPECT_EQ(term.screen(), "");
    EXPECT_EQ(term.clears(), 1);
    qd(term);
    ASSERT_EQ(term.notices().size(), 1u);
    EXPECT_EQ(term.notices()[0].second, "敬请期待");
}

TEST_F(ConsoleOps, PauseConsumesOnePressAndTheScriptEnds) {
    term.press("A").press("B");
    pause(term);
    EXPECT_TRUE(term.key_down('A'));
    pause(term);
    EXPECT_TRUE(term.key_down('B'));
    // The second press replaces the first instead of adding to it. With both used up, a further
    // pause throws.
    EXPECT_FALSE(term.key_down('A'));
    EXPECT_THROW(pause(term), test::ScriptExhausted);
}

}  // namespace
}  // namespace kf
