// The level select of a chapter: the chapter's levels, each in the colour of
// its state, the tips, and the keys that start an open level after its
// title. A chapter hands over its table; a new level is one row of it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console/terminal.h"
#include "level/level_title.h"

namespace kf {

// One level of a chapter's table, in the order of its number (from 1).
struct SelectRow {
    std::string_view name;     // when passed, and when locked with all names shown
    std::string_view current;  // while it is the level to beat
    std::string_view locked;   // when locked and the names of locked levels are hidden
    int key;
    void (*run)(Terminal&);  // none while the level is not built: its key is refused
    Readouts readouts;
    std::string_view start_line = starts_soon;
};

// The grey line of levels still to come, below the list.
struct ComingLine {
    std::string_view unnamed;  // while the names of locked levels are hidden
    std::string_view named;
};

struct ChapterTable {
    int chapter;  // cs[chapter] counts its levels passed; a level opens when the one before is
    std::span<const SelectRow> levels;
    std::optional<ComingLine> coming;
    std::string_view key_tip;  // which key plays which level
};

// Draws the list and waits for a key, again and again, until the key of an
// open level starts it (the first one in the table's order) or B returns.
void level_select(Terminal& console, const ChapterTable& table);

}  // namespace kf
