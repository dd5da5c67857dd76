// The level select of the kit with a chapter table of its own: what a
// chapter's table alone decides.
#include "level/level_select.h"

#include <array>
#include <string>
#include <vector>

#include "shell/state.h"
#include "support/chapter1_fixture.h"

namespace kf {
namespace {

int runs = 0;
void count_run(Terminal&) {
    ++runs;
}

// Level 1 passed, level 2 the one to beat but not built yet, level 3 locked.
constexpr std::array<SelectRow, 3> rows{{
    {"one", "one now", "", vk::digit(1), count_run, {"easy one", "normal one", "hard one"}},
    {"two", "two now", "two locked", vk::digit(2), nullptr, {"", "", ""}},
    {"three", "three now", "three locked", vk::digit(3), count_run, {"", "", ""}},
}};
constexpr ChapterTable table{2, rows, std::nullopt, "press the number"};

void select(Terminal& console) {
    level_select(console, table);
}

class TableSelect : public ::testing::Test, protected test::Playground {
  protected:
    TableSelect() {
        runs = 0;
        cs[2] = 1;
    }
};

TEST_F(TableSelect, ListsTheTableWithoutAComingLineInTheChaptersCount) {
    EXPECT_FALSE(play(select, ""));
    const std::vector<std::string> lines = term.lines();
    ASSERT_GE(lines.size(), 6U);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 5),
              (std::vector<std::string>{"one", "two now", "three locked", ""}));
    EXPECT_EQ(term.cell_at(1, 0).attribute, 0xA);
    EXPECT_EQ(term.cell_at(2, 0).attribute, 0xC);
    EXPECT_EQ(term.cell_at(3, 0).attribute, 0x8);
    EXPECT_EQ(term.attribute_of("press the number"), 0x9);
}

// The unbuilt level's key and the locked level's key draw the list again;
// the passed level's key plays it after its title.
TEST_F(TableSelect, OnlyAnOpenBuiltLevelsKeyStartsIt) {
    EXPECT_TRUE(play(select, "23[12]"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(term.presses_left(), 0U);
    EXPECT_EQ(term.lines().at(1), "one");
    EXPECT_TRUE(term.shows("normal one"));
    EXPECT_EQ(term.sleeps(), (std::vector<Millis>{Millis(3000)}));
}

}  // namespace
}  // namespace kf
