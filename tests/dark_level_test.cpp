// The pieces of the dark levels: the chase of a monster and the energy gun.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "chapter1/turn_loop.h"
#include "console/ops.h"
#include "support/scripted_terminal.h"

namespace kf {
namespace {

// Rows count downwards and columns to the right, so a negative row lies above the monster and a
// negative column to its left.
struct Chase {
    Offset to_player;
    char towards;  // the move key of the direction the monster goes
};

// GoogleTest finds this function through the argument's namespace, so it must stay beside the
// type.
void PrintTo(const Chase& row, std::ostream* os) {
    *os << "player at " << row.to_player.rows << ", " << row.to_player.columns;
}

class ChaseDirection : public ::testing::TestWithParam<Chase> {};

// The row decides as long as it is not zero, however far off the column is: 3 down and 7 left
// gives 'S'. Only on the same row does the column count.
TEST_P(ChaseDirection, ClosesTheRowsFirstThenTheColumns) {
    EXPECT_EQ(chase_direction(GetParam().to_player).key, GetParam().towards);
}

// The largest value rather than the smallest, because its negation still fits in the type.
constexpr std::int64_t far = std::numeric_limits<std::int64_t>::max();

INSTANTIATE_TEST_SUITE_P(Offsets, ChaseDirection,
                         ::testing::Values(Chase{{-1, 5}, 'W'}, Chase{{3, -7}, 'S'},
                                           Chase{{0, -1}, 'A'}, Chase{{0, 4}, 'D'},
                                           Chase{{0, 0}, 'D'},  // on the monster: right
                                           Chase{{-far, far}, 'W'}));

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// In a chord, '^' stands for Ctrl.
struct Aim {
    const char* name;
    Offset to_target;
    std::string chord;
    bool fires;
};

void PrintTo(const Aim& row, std::ostream* os) {
    *os << row.name;
}

class GunFires : public ::testing::TestWithParam<Aim> {};

TEST_P(GunFires, OnlyTheChordThatPointsAtATargetOneOrTwoCellsAway) {
    const Aim& row = GetParam();
    test::ScriptedTerminal term;
    term.press(row.chord);
    // Comes between the scripted press and the check, since gun_fires is given the terminal and
    // not the chord.
    pause(term);
    EXPECT_EQ(gun_fires(term, row.to_target), row.fires);
}

INSTANTIATE_TEST_SUITE_P(
    Aims, GunFires,
    ::testing::Values(Aim{"RightOne", {0, 1}, "^D", true}, Aim{"RightTwo", {0, 2}, "^D", true},
                      Aim{"RightThree", {0, 3}, "^D", false}, Aim{"LeftTwo", {0, -2}, "^A", true},
                      Aim{"BelowOne", {1, 0}, "^S", true}, Aim{"AboveTwo", {-2, 0}, "^W", true},
                      Aim{"OnTheTarget", {0, 0}, "^D", false},
                      Aim{"WrongChord", {0, 1}, "^A", false},
                      Aim{"LetterWithoutCtrl", {0, 1}, "D", false},
                      Aim{"Diagonal", {1, 1}, "^S", false},
                      Aim{"FarBeyondAnyGrid", {0, -far}, "^A", false}),
    [](const ::testing::TestParamInfo<Aim>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kf
