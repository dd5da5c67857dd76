#include <array>
#include <string_view>

#include "chapter1/chapter1.h"
#include "level/level_title.h"
#include "shell/state.h"
#include "ui/ops.h"

namespace kf {
namespace {

using LevelFunction = void (*)(Terminal&);

struct Level {
    std::string_view name;
    std::string_view current;  // while it is the level to beat
    std::string_view locked;   // when the names of locked levels are hidden
    int key;
    LevelFunction run;  // none while the level is not built: its key is refused
    Readouts readouts;
    std::string_view start_line;
};

constexpr std::array<Level, 7> levels{{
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

bool is_open(int number) {
    return cs[1] >= number - 1;
}

void draw_level_line(Terminal& console, const Level& level, int number) {
    if (cs[1] >= number) {
        say(console, 0xA, level.name);
    } else if (cs[1] == number - 1) {
        say(console, 0xC, level.current);
    } else {
        say(console, 0x8, all_levels_named() ? level.name : level.locked);
    }
}

void draw_list(Terminal& console) {
    cls(console);
    say(console, 0x8, "开始冒险吧!");
    colorclear(console);
    for (std::size_t at = 0; at < levels.size(); ++at) {
        draw_level_line(console, levels[at], static_cast<int>(at) + 1);
    }
    say(console, 0x8,
        !all_levels_named() ? "挑战关卡I:暂未制作,敬请期待!" : "挑战关卡I:拼手速大战!(敬请期待)");
    console.write("\n");
    say(console, 0xD, "温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!");
    say(console, 0x9,
        "如果想游玩关卡,请按下关卡编号+3对应的数字按键\n小贴士:单击按键B即可返回首页!");
    console.write("\n");
    colorclear(console);
}

void start_level(Terminal& console, const Level& level) {
    level_title(console, level.name, level.readouts, level.start_line);
    level.run(console);
}

// The level whose key holds, tested in the order of the list; a key of a
// locked or unbuilt level does not hold.
const Level* chosen_level(Terminal& console) {
    for (std::size_t at = 0; at < levels.size(); ++at) {
        const Level& level = levels[at];
        if (console.key_down(level.key) && is_open(static_cast<int>(at) + 1) && level.run) {
            return &level;
        }
    }
    return nullptr;
}

}  // namespace

void ch_case1(Terminal& console) {
    for (;;) {
        draw_list(console);
        pause(console);
        if (const Level* level = chosen_level(console)) {
            start_level(console, *level);
            return;
        }
        if (held(console, 'B')) return;
    }
}

}  // namespace kf
