// The story printer in a translation: one 20 ms step a character, whatever
// its bytes; blanks stay blanks, line breaks break lines, a star still
// pauses, and Ctrl+Z still cuts after a step.
#include "ui/story_printer.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fresh_game.h"
#include "text/catalogue.h"

namespace kf {
namespace {

class TranslatedStory : public ::testing::Test, protected test::FreshGame {
  protected:
    TranslatedStory() { set_language("en"); }
    ~TranslatedStory() override { set_language(chinese); }
};

TEST_F(TranslatedStory, EachCharacterIsOneStepAndBlanksAreBlanks) {
    print(term, "a b\nc·");
    EXPECT_EQ(term.output(), "a b\nc·\n");
    EXPECT_EQ(term.sleeps(), std::vector<Millis>(6, Millis(20)));
}

TEST_F(TranslatedStory, AStarPausesTwoSecondsAndCtrlZCutsAfterAStep) {
    print(term, "a*b");
    EXPECT_EQ(term.output(), "ab\n");
    EXPECT_EQ(term.total_slept(), Millis(2000 + 3 * 20));  // the star is a step too
    term.press("^Z");
    term.wait_key();
    print(term, "abc");
    EXPECT_EQ(term.output(), "ab\na\n");
}

}  // namespace
}  // namespace kf
