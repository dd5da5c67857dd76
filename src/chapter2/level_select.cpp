/*
 * Describes the single level of chapter 2 as a table and hands it to the shared level_select.
 */
#include "level/level_select.h"

#include <array>

#include "chapter2/chapter2.h"

namespace kf {
namespace {

// The key follows the prompt's rule: level 8 minus 4 is digit 4.
constexpr std::array<SelectRow, 1> levels{{
    {"第八关:计算小能手",
     "第八关:计算小能手(冒险中)",
     "",
     vk::digit(4),
     case8,
     {"综合难度:1.3 坑人指数:1.4", "综合难度:1.5 坑人指数:1.4", "综合难度:1.5 坑人指数:1.4"}},
}};

constexpr ChapterTable chapter2_table{2, levels, std::nullopt,
                                      "如果想游玩关卡,请按下关卡编号-4对应的数字按键"};

}  // namespace

void ch_case2(Terminal& console) {
    level_select(console, chapter2_table);
}

}  // namespace kf
