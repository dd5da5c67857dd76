// Keys a person presses together land some milliseconds apart; on terminals
// that report releases they still act in one turn.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "chapter1/chapter1.h"
#include "keys/press_queue.h"
#include "support/case_names.h"
#include "support/chapter1_fixture.h"
#include "ui/ops.h"

namespace kf {
namespace {

using test::Keys;
using test::Press;

Press pressed(const char* keys) {
    return Press{Keys::of(keys), {}};
}

Press pressed_then(const char* first, Millis after, const char* then) {
    return Press{Keys::of(first), {{after, Keys::of(then)}}};
}

struct Together {
    const char* name;
    std::vector<Press> presses;
    int turns;                  // waits of the level that ended
    std::optional<Pos> player;  // where the player stands at the end; none: the level was left
    Millis window = keys::chord_window;
};

void PrintTo(const Together& row, std::ostream* os) {
    *os << row.name;
}

class KeysTogether : public ::testing::TestWithParam<Together>, protected test::Playground {};

// Level 1 from its start at (1, 1): D steps right, A steps back.
TEST_P(KeysTogether, ActInOneTurnWithinTheWindow) {
    const Together& row = GetParam();
    term.set_chord_window(row.window);
    term.press("");  // the intro's wait
    for (const Press& press : row.presses) term.press(press);
    const bool left = play(case1, "");
    // The intro, each turn's frame, and the frame the next wait is on.
    EXPECT_EQ(term.clears(), 1 + row.turns + (left ? 0 : 1));
    EXPECT_EQ(left, !row.player.has_value());
    if (row.player) {
        EXPECT_EQ(player(), row.player);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level1, KeysTogether,
    ::testing::Values(
        Together{"DAtTheSameInstantAsA", {pressed_then("D", Millis(0), "DA")}, 1, Pos{1, 1}},
        Together{"DThenA10msApart", {pressed_then("D", Millis(10), "DA")}, 1, Pos{1, 1}},
        Together{"DThenA25msApart", {pressed_then("D", Millis(25), "DA")}, 1, Pos{1, 1}},
        Together{"DThenA80msApart", {pressed_then("D", Millis(80), "DA")}, 2, Pos{1, 2}},
        Together{"DTappedWithinTheWindowThenA",
                 {pressed_then("D", Millis(10), ""), pressed("A")},
                 2,
                 Pos{1, 1}},
        Together{"DTappedWithinTheWindowThenS",
                 {pressed_then("D", Millis(10), ""), pressed("S")},
                 2,
                 Pos{1, 2}},
        Together{"CtrlThenZ", {pressed_then("^", Millis(10), "^Z")}, 1, std::nullopt},
        Together{"ZThenCtrl", {pressed_then("Z", Millis(10), "^Z")}, 1, std::nullopt},
        Together{"NoWindowDThenA10msApart",
                 {pressed_then("D", Millis(10), "DA")},
                 2,
                 Pos{1, 2},
                 Millis(0)}),
    test::RowName{});

TEST(ChordWindowCost, AKeyWaitLastsTheWindowOrUntilARelease) {
    const struct {
        Press press;
        Millis window;
        Millis lasts;
    } cases[] = {
        {pressed("D"), keys::chord_window, keys::chord_window},
        {pressed_then("D", Millis(10), ""), keys::chord_window, Millis(10)},
        {pressed(""), keys::chord_window, Millis(0)},  // a key the game does not test, tapped
        {pressed("D"), Millis(0), Millis(0)},
    };
    for (const auto& c : cases) {
        test::ScriptedTerminal term;
        term.set_chord_window(c.window);
        term.press(c.press);
        const Clock::time_point before = term.now();
        pause(term);
        EXPECT_EQ(term.now() - before, c.lasts) << c.window.count() << " " << c.lasts.count();
    }
}

TEST(ChordWindowSetting, WholeMillisecondsUpToASecondElseTheDefault) {
    const struct {
        const char* setting;
        Millis window;
    } cases[] = {
        {nullptr, keys::chord_window},
        {"", keys::chord_window},
        {"0", Millis(0)},
        {"25", Millis(25)},
        {"1000", Millis(1000)},
        {"1001", keys::chord_window},
        {"-1", keys::chord_window},
        {"30ms", keys::chord_window},
        {" 30", keys::chord_window},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys::chord_window_from(c.setting), c.window)
            << (c.setting ? c.setting : "unset");
    }
}

}  // namespace
}  // namespace kf
