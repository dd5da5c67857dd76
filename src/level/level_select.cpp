/*
 * Shows a chapter's levels and starts the one whose key is held. level_select() draws the list
 * afresh on each pass, waits, then looks for a level key before it looks for B. It returns once a
 * level's run ends, so the caller decides what the player sees next.
 */
#include "level/level_select.h"

#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {
namespace {

constexpr std::string_view back_tip = "小贴士:单击按键B即可返回首页!";

// The number comes from the row's position in memory, so `level` must refer to an element of
// table.levels itself; a copy would give nonsense. The third row is at offset 2 and gets number 3.
int number_of(const ChapterTable& table, const SelectRow& level) {
    return static_cast<int>(&level - table.levels.data()) + 1;
}

// With two levels passed, levels 1 to 3 are open: those already won can be played again.
bool is_open(const ChapterTable& table, const SelectRow& level) {
    return levels_passed(table.chapter) >= number_of(table, level) - 1;
}

void draw_level_line(Terminal& console, const ChapterTable& table, const SelectRow& level) {
    const int number = number_of(table, level);
    if (levels_passed(table.chapter) >= number) {
        say(console, 0xA, tr(level.name));
    } else if (first_win(table.chapter, number)) {
        say(console, 0xC, tr(level.current));
    } else {
        say(console, 0x8, tr(all_levels_named() ? level.name : level.locked));
    }
}

void draw_list(Terminal& console, const ChapterTable& table) {
    cls(console);
    say(console, 0x8, tr("开始冒险吧!"));
    colorclear(console);
    for (const SelectRow& level : table.levels) draw_level_line(console, table, level);
    if (table.coming) {
        say(console, 0x8, tr(all_levels_named() ? table.coming->named : table.coming->unnamed));
    }
    console.write("\n");
    say(console, 0xD, tr("温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!"));
    say(console, 0x9, std::string(tr(table.key_tip)) + "\n" + std::string(tr(back_tip)));
    console.write("\n");
    colorclear(console);
}

// The level whose key holds, tested in the order of the table; a key of a
// locked or unbuilt level does not hold.
const SelectRow* chosen_level(Terminal& console, const ChapterTable& table) {
    for (const SelectRow& level : table.levels) {
        // Testing `run` here keeps level_select() from calling a null pointer. The pointer
        // returned refers into the table's own rows.
        if (console.key_down(level.key) && is_open(table, level) && level.run) return &level;
    }
    return nullptr;
}

}  // namespace

void level_select(Terminal& console, const ChapterTable& table) {
    for (;;) {
        draw_list(console, table);
        pause(console);
        if (const SelectRow* level = chosen_level(console, table)) {
            level_title(console, level->name, level->readouts, level->start_line);
            level->run(console);
            return;
        }
        if (held(console, 'B')) return;
    }
}

}  // namespace kf
