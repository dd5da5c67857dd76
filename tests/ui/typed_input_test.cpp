#include <gtest/gtest.h>

#include <climits>

#include "support/scripted_terminal.h"

namespace kf {
namespace {

TEST(TypedInput, WordsLeftOnALineStayForTheNextRead) {
    test::ScriptedTerminal term;
    term.type("  ABC00   1 ").type("next");
    EXPECT_EQ(term.read_word(), "ABC00");
    EXPECT_EQ(term.read_int(), 1);
    EXPECT_EQ(term.read_word(), "next");
    EXPECT_THROW(term.read_word(), GameEnd);
}

TEST(TypedInput, BlankLinesAreSkipped) {
    test::ScriptedTerminal term;
    term.type("").type("   ").type("42");
    EXPECT_EQ(term.read_int(), 42);
}

TEST(TypedInput, ANonNumberGivesZeroAndDropsItsLine) {
    test::ScriptedTerminal term;
    term.type("abc 7").type("-12x");
    EXPECT_EQ(term.read_int(), 0);
    EXPECT_EQ(term.read_int(), -12);
    EXPECT_EQ(term.read_word(), "x");
}

TEST(TypedInput, NumbersStopWhereTheDigitsStop) {
    test::ScriptedTerminal term;
    term.type("3.0").type("+");
    EXPECT_EQ(term.read_int(), 3);
    EXPECT_EQ(term.read_word(), ".0");
    EXPECT_EQ(term.read_int(), 0);
    EXPECT_THROW(term.read_int(), GameEnd);
}

TEST(TypedInput, ANumberTooBigForAnIntGivesItsLimitAndDropsItsLine) {
    test::ScriptedTerminal term;
    term.type("99999999999999999999 5").type("-2147483649 6").type("-2147483648 7");
    EXPECT_EQ(term.read_int(), INT_MAX);
    EXPECT_EQ(term.read_int(), INT_MIN);
    EXPECT_EQ(term.read_int(), INT_MIN);
    EXPECT_EQ(term.read_int(), 7);
}

TEST(TypedInput, TypedLinesAreEchoed) {
    test::ScriptedTerminal term;
    term.type("hello world");
    term.read_word();
    EXPECT_EQ(term.lines(), (std::vector<std::string>{"hello world"}));
}

}  // namespace
}  // namespace kf
