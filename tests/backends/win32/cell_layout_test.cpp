#include "backends/win32/cell_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace kf {
namespace {

using Half = LaidCell::Half;

// The console of a Chinese Windows: CJK two cells, the rest one.
int cjk_wide(char32_t code) {
    return code >= 0x4E00 && code <= 0x9FFF ? 2 : 1;
}
// A console that gives every character one cell.
int all_narrow(char32_t) {
    return 1;
}

std::u32string row_text(const CellLayout& layout, int row, int columns) {
    std::u32string text;
    for (int column = 0; column < columns; ++column) text += layout.at(row, column).code;
    return text;
}

TEST(CellLayout, AWideGlyphFillsALeadAndATrailCellAsTheConsoleSaysItIs) {
    CellLayout wide(cjk_wide);
    wide.clear(0x7);
    wide.text("翠a", 0xC);
    EXPECT_EQ(wide.at(0, 0), (LaidCell{U'翠', 0xC, Half::lead}));
    EXPECT_EQ(wide.at(0, 1), (LaidCell{U'翠', 0xC, Half::trail}));
    EXPECT_EQ(wide.at(0, 2), (LaidCell{U'a', 0xC, Half::whole}));
    EXPECT_EQ(wide.cursor_column(), 3);
}

// A console that draws a wide glyph in one cell gets a blank cell after it:
// the rows of a maze keep their width and what follows stays in its column.
TEST(CellLayout, AWideGlyphTheConsoleDrawsInOneCellIsPaddedWithABlank) {
    const struct {
        std::string text;
        std::u32string cells;
    } cases[] = {
        {"翠a", U"翠 a"},
        {"墙墙墙\n墙  墙", U"墙 墙 墙 "},
        {"我·门", U"我 ·门 "},  // a glyph of either width stays one cell
        {"？?", U"？ ?"},
    };
    for (const auto& c : cases) {
        CellLayout narrow(all_narrow);
        narrow.clear(0x7);
        narrow.text(c.text, 0xC);
        EXPECT_EQ(row_text(narrow, 0, static_cast<int>(c.cells.size())), c.cells) << c.text;
        EXPECT_EQ(narrow.at(0, 1), (LaidCell{U' ', 0xC, Half::whole})) << c.text;
    }
    CellLayout maze(all_narrow);
    maze.text("墙墙墙\n墙  墙\n", 0x7);
    EXPECT_EQ(row_text(maze, 1, 6), U"墙   墙 ");
    EXPECT_EQ(maze.needs().columns, 6);
}

TEST(CellLayout, RowsEndAtLineEndsAndTheNeedsCountTheCursorsCell) {
    CellLayout layout(cjk_wide);
    layout.clear(0x2);
    layout.text("ab\n", 0x7);
    layout.text("墙墙墙\n", 0xA);
    EXPECT_EQ(row_text(layout, 0, 3), U"ab ");
    EXPECT_EQ(layout.at(1, 5), (LaidCell{U'墙', 0xA, Half::trail}));
    // Past the text, blanks in the colour of the clear.
    EXPECT_EQ(layout.at(0, 7), (LaidCell{U' ', 0x2, Half::whole}));
    EXPECT_EQ(layout.at(9, 0), (LaidCell{U' ', 0x2, Half::whole}));
    EXPECT_EQ(layout.needs().columns, 6);
    EXPECT_EQ(layout.needs().rows, 3);  // the cursor stands on the third row
    layout.text("abcdefg", 0x7);
    EXPECT_EQ(layout.needs().columns, 8);  // and after the last character
}

TEST(CellLayout, WhatNoCellCanHoldStandsAsTheReplacementCharacter) {
    const struct {
        std::string text;
        const char* what;
    } cases[] = {
        {"\x07", "a control character"},
        {"\xff", "a stray byte"},
        {"\xf0\x9f\x90\xa6", "a character beyond one UTF-16 unit"},
        {"\xc2\x85", "a C1 control"},
    };
    for (const auto& c : cases) {
        CellLayout layout(cjk_wide);
        layout.text(c.text, 0x7);
        EXPECT_EQ(layout.at(0, 0).code, U'\xFFFD') << c.what;
        EXPECT_EQ(layout.cursor_column(), 1) << c.what;
    }
}

TEST(CellLayout, TextOverHalfAWideGlyphLeavesNoHalfBehind) {
    CellLayout layout(cjk_wide);
    layout.text("翠鸟", 0x7);
    layout.move_to(0, 1);  // the trail of 翠
    layout.text("x", 0x7);
    EXPECT_EQ(row_text(layout, 0, 4), U" x鸟鸟");
    EXPECT_EQ(layout.at(0, 0).half, Half::whole);
    layout.move_to(0, 2);  // the lead of 鸟
    layout.text("y", 0x7);
    EXPECT_EQ(row_text(layout, 0, 4), U" xy ");
    EXPECT_EQ(layout.at(0, 3).half, Half::whole);
}

}  // namespace
}  // namespace kf
