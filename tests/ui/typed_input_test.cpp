/*
 * Feeds typed lines to the word and number readers and checks what each read takes, what it leaves
 * and when the rest of a line is dropped. A read uses up the words left over before it takes
 * another line, and throws GameEnd when neither is there.
 */
#include "ui/typed_input.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/scripted_terminal.h"

namespace kf {
namespace {

TEST(TypedInput, WordsLeftOnALineStayForTheNextRead) {
    test::ScriptedTerminal term;
    term.type("  ABC00   1 ").type("next");
    EXPECT_EQ(read_word(term), "ABC00");
    EXPECT_EQ(read_int(term), 1);
    EXPECT_EQ(read_word(term), "next");
    EXPECT_THROW(read_word(term), GameEnd);
}

TEST(TypedInput, BlankLinesAreSkipped) {
    test::ScriptedTerminal term;
    term.type("").type("   ").type("42");
    EXPECT_EQ(read_int(term), 42);
}

TEST(TypedInput, ANonNumberGivesZeroAndDropsItsLine) {
    test::ScriptedTerminal term;
    term.type("abc 7").type("-12x");
    EXPECT_EQ(read_int(term), 0);
    // The 7 went with its line, so this read starts on the second one and stops at the x.
    EXPECT_EQ(read_int(term), -12);
    EXPECT_EQ(read_word(term), "x");
}

TEST(TypedInput, NumbersStopWhereTheDigitsStop) {
    test::ScriptedTerminal term;
    term.type("3.0").type("+");
    EXPECT_EQ(read_int(term), 3);
    EXPECT_EQ(read_word(term), ".0");
    // A sign without digits is no number: it gives zero and its line is dropped, which leaves
    // nothing for the next read.
    EXPECT_EQ(read_int(term), 0);
    EXPECT_THROW(read_int(term), GameEnd);
}

TEST(TypedInput, ANumberTooBigForAnIntGivesItsLimitAndDropsItsLine) {
    test::ScriptedTerminal term;
    term.type("99999999999999999999 5").type("-2147483649 6").type("-2147483648 7");
    EXPECT_EQ(read_int(term), INT_MAX);
    EXPECT_EQ(read_int(term), INT_MIN);
    // This value is exactly the lower limit, so it fits and its line is kept, unlike the two
    // before it: 7 is still there to read.
    EXPECT_EQ(read_int(term), INT_MIN);
    EXPECT_EQ(read_int(term), 7);
}

// The words left over belong to their terminal: two terminals never share
// them, and one made where another stood starts with none.
TEST(TypedInput, WordsLeftOverStayWithTheirTerminal) {
    test::ScriptedTerminal first;
    first.type("one two");
    EXPECT_EQ(read_word(first), "one");
    test::ScriptedTerminal second;
    second.type("three");
    EXPECT_EQ(read_word(second), "three");
    EXPECT_THROW(read_word(second), GameEnd);
    // The first round ends with "over" unread; if it outlived its terminal, the second round would
    // read it instead of "fresh".
    for (int round = 0; round < 2; ++round) {
        test::ScriptedTerminal again;
        again.type(round == 0 ? "left over" : "fresh");
        EXPECT_EQ(read_word(again), round == 0 ? "left" : "fresh");
    }
}

TEST(TypedInput, TypedLinesAreEchoed) {
    test::ScriptedTerminal term;
    term.type("hello world");
    read_word(term);
    EXPECT_EQ(term.lines(), (std::vector<std::string>{"hello world"}));
}

}  // namespace
}  // namespace kf
