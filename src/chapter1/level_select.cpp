/*
 * Puts each level's titles, key, function and difficulty texts together in one row of a constant
 * table, and passes that table to the shared level select. The count is read from the same table,
 * so the menu and the number of levels cannot disagree.
 */
#include "level/level_select.h"

#include <array>

#include "chapter1/chapter1.h"

namespace kf {
namespace {

// Level n sits on the last digit of n + 3: level 1 on 4, level 6 on 9, and level 7 on 0, since 7 +
// 3 is 10. The hint in chapter1_table tells players this rule, so the two must change together. An
// eighth row also needs the array size raised.
constexpr std::array<SelectRow, 7> levels{{
    {"第一关:初探矩阵",
     "第一关:初探矩阵(冒险中)",
     "",
     vk::digit(4),
     case1,
     {"综合难度:1.0 坑人指数:0.5", "综合难度:1.0 坑人指数:0.6", "综合难度:1.0 坑人指数:0.6"},
     starts_soon},
    {"第二关:千万别手欠!",
     "第二关:千万别手欠!(冒险中)",
     "第二关:暂未解锁",
     vk::digit(5),
     case2,
     {"综合难度:1.1 坑人指数:0.6", "综合难度:1.1 坑人指数:0.7", "综合难度:1.1 坑人指数:0.8"},
     starts_soon},
    {"第三关:我的密码!",
     "第三关:我的密码!(冒险中)",
     "第三关:暂未解锁",
     vk::digit(6),
     case3,
     {"综合难度:1.0 坑人指数:0.9", "综合难度:1.0 坑人指数:1.0", "综合难度:1.1 坑人指数:1.0"},
     starts_soon},
    {"第四关:两面夹击",
     "第四关:两面夹击(冒险中)",
     "第四关:暂未解锁",
     vk::digit(7),
     case4,
     {"综合难度:1.0 坑人指数:0.9", "综合难度:1.1 坑人指数:1.0", "综合难度:1.2 坑人指数:1.0"},
     starts_soon},
    {"第五关:天黑请闭眼",
     "第五关:天黑请闭眼(冒险中)",
     "第五关:暂未解锁",
     vk::digit(8),
     case5,
     {"综合难度:1.1 坑人指数:0.9", "综合难度:1.1 坑人指数:0.9", "综合难度:1.2 坑人指数:1.0"},
     starts_soon},
    {"第六关:防不胜防!",
     "第六关:防不胜防!(冒险中)",
     "第六关:暂未解锁",
     vk::digit(9),
     case6,
     {"综合难度:1.1 坑人指数:1.1", "综合难度:1.2 坑人指数:1.2", "综合难度:1.2 坑人指数:1.2"},
     starts_soon},
    {"第七关:千万别手欠2(boss!)",
     "第七关:千万别手欠2(boss挑战中!)",
     "第七关:暂未解锁",
     vk::digit(0),
     case7,
     {"综合难度:????? 坑人指数:?????", "综合难度:????? 坑人指数:?????",
      "综合难度:????? 坑人指数:?????"},
     "游戏将在3秒后开始\n提示:如果你的Windows版本在win10以下,全屏游戏体验更佳!"},
}};

constexpr ChapterTable chapter1_table{
    1, levels, ComingLine{"挑战关卡I:暂未制作,敬请期待!", "挑战关卡I:拼手速大战!(敬请期待)"},
    "如果想游玩关卡,请按下关卡编号+3对应的数字按键"};

}  // namespace

int chapter1_level_count() {
    return static_cast<int>(levels.size());
}

void ch_case1(Terminal& console) {
    level_select(console, chapter1_table);
}

}  // namespace kf
