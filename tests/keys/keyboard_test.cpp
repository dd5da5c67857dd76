// The one keyboard model, fed as each kind of source feeds it: key events
// with releases, characters alone, characters with a sampled held state.
#include "keys/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kf::keys {
namespace {

const Clock::time_point start{};

Clock::time_point at(int ms) {
    return start + Millis(ms);
}

KeyEvent event(KeyAction action, int code, bool ctrl = false) {
    KeyEvent key;
    key.action = action;
    key.virtual_key = code;
    key.ctrl = ctrl;
    key.exact = true;
    if (code == vk::control) {
        key.modifier = true;
        key.ctrl_key = CtrlKey::left;
    }
    return key;
}

// A character as a terminal without releases sends it: "w", or "^Z" for a
// control character.
KeyEvent character(std::string_view typed) {
    KeyEvent key;
    key.ctrl = typed.size() == 2 && typed[0] == '^';
    const char typed_key = typed.back();
    key.virtual_key = typed_key >= 'a' && typed_key <= 'z' ? typed_key - 'a' + 'A' : typed_key;
    return key;
}

Sampled held(std::initializer_list<int> codes) {
    KeySet down;
    for (int code : codes) down.set(static_cast<std::size_t>(code));
    return {Sampled::Kind::whole, down};
}
const Sampled focus_elsewhere{Sampled::Kind::whole, std::nullopt};

void characters(Keyboard& keyboard, std::string_view typed, int ms, const Sampled& sampled = {}) {
    const Stamped one{character(typed), at(ms)};
    keyboard.arrived(std::span(&one, 1), sampled, at(ms));
}

// A polling screen's script: key events, looks and the blocks (sleeps)
// between them. A look tests Ctrl and Z as the game's chord does, or one
// key; what each look saw is written down.
struct Step {
    enum Kind { press, release, look, chord, block } kind;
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

std::vector<bool> play(const std::vector<Step>& steps) {
    Keyboard keys(Reports::releases, Millis(0));
    std::vector<bool> seen;
    bool ctrl = false;
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::press:
            case Step::release: {
                const KeyAction action =
                    step.kind == Step::press ? KeyAction::press : KeyAction::release;
                if (step.code == vk::control) ctrl = step.kind == Step::press;
                keys.feed(event(action, step.code, ctrl && step.code != vk::control), start);
                break;
            }
            case Step::look:
                seen.push_back(keys.is_down(step.code));
                break;
            case Step::chord:
                seen.push_back(keys.is_down(vk::control) && keys.is_down(step.code));
                break;
            case Step::block:
                keys.end_turn();
                break;
        }
    }
    return seen;
}

TEST(KeyEvents, APressSinceTheLastLookCountsOnceHeldKeysStayExact) {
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

TEST(KeyEvents, CtrlFromEitherKeyOrTheModifierBitAndAKeyDownOfAHeldKeyRepeats) {
    Keyboard keys(Reports::releases, Millis(0));
    keys.feed(event(KeyAction::press, 'Z', true), at(0));
    EXPECT_TRUE(keys.is_down(vk::control)) << "the modifier bit tells of Ctrl";
    keys.feed(event(KeyAction::release, 'Z'), at(1));
    EXPECT_FALSE(keys.is_down(vk::control));
    EXPECT_TRUE(keys.take_turn());
    keys.end_turn();
    keys.feed(event(KeyAction::press, 'D'), at(2));
    keys.forget_presses();
    keys.feed(event(KeyAction::press, 'D'), at(3));  // a console's key-down of a key down
    EXPECT_FALSE(keys.take_turn()) << "the auto-repeat of a forgotten press";
    EXPECT_TRUE(keys.is_down('D'));
}

// One press, one effect: a press a look has acted on ends no key wait after
// it, from whatever source; a press nobody looked for does.
TEST(EverySource, APressALookActedOnEndsNoWait) {
    for (const Reports reports : {Reports::releases, Reports::characters}) {
        Keyboard keys(reports, Millis(0));
        if (reports == Reports::releases) {
            keys.feed(event(KeyAction::press, vk::control), at(0));
            keys.feed(event(KeyAction::press, 'Z', true), at(1));
            keys.feed(event(KeyAction::release, 'Z', true), at(2));
            keys.feed(event(KeyAction::release, vk::control), at(3));
        } else {
            characters(keys, "^Z", 1);
        }
        keys.end_turn();  // the story printer's sleep
        EXPECT_TRUE(keys.is_down(vk::control) && keys.is_down('Z'));
        keys.end_turn();
        EXPECT_FALSE(keys.take_turn()) << "the wait after the story waits";

        characters(keys, "x", 10);
        keys.end_turn();
        EXPECT_FALSE(keys.is_down('Z'));
        EXPECT_TRUE(keys.take_turn()) << "a press no look acted on";
    }
}

TEST(Characters, EachIsAKeyWaitOfItsOwnAndCountsUntilTheGameBlocks) {
    Keyboard keys(Reports::characters);
    characters(keys, "d", 0);
    characters(keys, "s", 5);
    ASSERT_TRUE(keys.take_turn());
    EXPECT_FALSE(keys.chord_open_until(at(5))) << "no window: nothing tells a release";
    EXPECT_TRUE(keys.is_down('D'));
    EXPECT_FALSE(keys.is_down('S')) << "typed ahead: a turn of its own";
    characters(keys, "^S", 6);  // typed while the turn plays
    EXPECT_FALSE(keys.is_down(vk::control));
    keys.end_turn();
    EXPECT_FALSE(keys.is_down('D'));
    ASSERT_TRUE(keys.take_turn());
    EXPECT_TRUE(keys.is_down('S'));
    keys.end_turn();
    ASSERT_TRUE(keys.take_turn());
    EXPECT_TRUE(keys.is_down(vk::control) && keys.is_down('S'));
    keys.end_turn();
    EXPECT_FALSE(keys.take_turn());
}

// A polling screen (level 8 every 50 ms) sees each character at the look
// after it: a tap once, a held key at every look while its repeats come
// quicker than the looks.
TEST(Characters, ALookSeesTheCharactersSinceTheLastOne) {
    Keyboard keys(Reports::characters);
    // W tapped at 10 ms; W held from 300 ms: its press, the pause, three
    // repeats 33 ms apart from 800 ms, let go.
    const std::vector<int> arrivals = {10, 300, 800, 833, 866, 899};
    std::vector<bool> seen;
    std::size_t next = 0;
    for (int look = 50; look <= 1000; look += 50) {
        for (; next < arrivals.size() && arrivals[next] < look; ++next) {
            characters(keys, "w", arrivals[next]);
        }
        seen.push_back(keys.is_down('W'));
        keys.end_turn();
    }
    const std::vector<bool> expected = {true,  false, false, false, false, false, true,
                                        false, false, false, false, false, false, false,
                                        false, false, true,  true,  false, false};
    EXPECT_EQ(seen, expected);
}

TEST(Characters, AForgottenKeysAutoRepeatEndsNoWaitUntilItIsLetGo) {
    Keyboard keys(Reports::characters);
    characters(keys, "w", 0);
    for (int ms = 500; ms <= 700; ms += 33) characters(keys, "w", ms);
    keys.forget_presses();
    for (int ms = 731; ms <= 900; ms += 33) characters(keys, "w", ms);
    EXPECT_FALSE(keys.take_turn()) << "W still repeating";
    characters(keys, "w", 1300);
    EXPECT_TRUE(keys.take_turn()) << "pressed anew";
}

TEST(Characters, HoldAFixedAmountWhateverArrives) {
    Keyboard keys(Reports::characters);
    for (int ms = 0; ms < 200000; ++ms) characters(keys, "y", ms);
    EXPECT_EQ(keys.queued(), PressQueue::most_presses);
}

// Where a sampled state tells the keys down (the X server, while the
// terminal has the focus), the characters' keys are exact: a key wait keeps
// its chord window and a release seen in a sample ends it.
TEST(SampledState, CharactersJoinAChordWindowThatAReleaseEnds) {
    Keyboard keys(Reports::characters, Millis(50));
    characters(keys, "d", 0, held({'D'}));
    EXPECT_TRUE(keys.exact());
    ASSERT_TRUE(keys.take_turn());
    EXPECT_EQ(keys.chord_open_until(at(0)), at(50));
    characters(keys, "s", 20, held({'D', 'S'}));
    keys.arrived({}, held({'S'}), at(30));  // D let go
    EXPECT_FALSE(keys.chord_open_until(at(30)));
    EXPECT_TRUE(keys.is_down('D')) << "the turn's own key";
    EXPECT_TRUE(keys.is_down('S'));
    keys.end_turn();
    EXPECT_FALSE(keys.take_turn()) << "S joined the turn";
    EXPECT_FALSE(keys.is_down('D'));
    EXPECT_TRUE(keys.is_down('S')) << "held, as the server says";
}

// Keys of the last turn let go while nothing looked (between two turns)
// neither end the next turn's window nor make its press a repeat.
TEST(SampledState, KeysLetGoBetweenTwoTurnsLeaveTheNextWindowOpen) {
    Keyboard keys(Reports::characters, Millis(50));
    characters(keys, "d", 0, held({'D', 'A'}));
    ASSERT_TRUE(keys.take_turn());
    keys.arrived({}, held({'D', 'A'}), at(60));
    keys.end_turn();
    characters(keys, "d", 500, held({'D'}));
    ASSERT_TRUE(keys.take_turn());
    EXPECT_EQ(keys.chord_open_until(at(500)), at(550));
    characters(keys, "s", 520, held({'D', 'S'}));
    EXPECT_TRUE(keys.is_down('D') && keys.is_down('S'));
    keys.end_turn();
    EXPECT_FALSE(keys.take_turn()) << "S joined the turn";
}

TEST(SampledState, ATapBetweenTwoSamplesEndsTheWindowAndCountsOnce) {
    Keyboard keys(Reports::characters, Millis(50));
    keys.arrived({}, held({}), at(0));
    characters(keys, "w", 10, held({}));  // up again by the sample
    ASSERT_TRUE(keys.take_turn());
    EXPECT_FALSE(keys.chord_open_until(at(10)));
    keys.end_turn();
    characters(keys, "w", 100, held({}));
    EXPECT_TRUE(keys.is_down('W'));
    keys.end_turn();
    keys.arrived({}, held({}), at(150));
    EXPECT_FALSE(keys.is_down('W'));
}

TEST(SampledState, ExactOnlyWhileTheSampleTellsThenCharactersAgain) {
    Keyboard keys(Reports::characters, Millis(50));
    EXPECT_FALSE(keys.exact()) << "before any sample";
    keys.arrived({}, held({'W'}), at(0));
    EXPECT_TRUE(keys.exact());
    EXPECT_TRUE(keys.is_down('W'));
    keys.end_turn();
    keys.arrived({}, focus_elsewhere, at(50));
    EXPECT_FALSE(keys.exact());
    EXPECT_FALSE(keys.is_down('W')) << "nothing holds a key the characters do not tell";
    characters(keys, "w", 60, focus_elsewhere);
    ASSERT_TRUE(keys.take_turn());
    EXPECT_FALSE(keys.chord_open_until(at(60))) << "no window without releases";
    keys.end_turn();
    keys.arrived({}, held({}), at(100));
    EXPECT_TRUE(keys.exact()) << "the focus came back";
}

TEST(SampledState, AKeyHeldAtAForgetRepeatsNoPress) {
    Keyboard keys(Reports::characters, Millis(0));
    characters(keys, "w", 0, held({'W'}));
    keys.forget_presses();
    characters(keys, "w", 500, held({'W'}));
    characters(keys, "w", 533, held({'W'}));
    EXPECT_FALSE(keys.take_turn());
    keys.arrived({}, held({}), at(600));
    characters(keys, "w", 700, held({'W'}));
    EXPECT_TRUE(keys.take_turn()) << "let go and pressed anew";
}

}  // namespace
}  // namespace kf::keys
