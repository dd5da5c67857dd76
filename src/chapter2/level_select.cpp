#include <string_view>

#include "chapter2/chapter2.h"
#include "ui/ops.h"
#include "level/level_title.h"
#include "shell/state.h"

namespace kf {
namespace {

constexpr std::string_view level_name = "第八关:计算小能手";
constexpr Readouts readouts{"综合难度:1.3 坑人指数:1.4", "综合难度:1.5 坑人指数:1.4",
                            "综合难度:1.5 坑人指数:1.4"};
constexpr int level_key = vk::digit(4);

void draw_screen(Terminal& console) {
    cls(console);
    say(console, 0x8, "开始冒险吧!");
    colorclear(console);
    if (cs[2] > 0) {
        say(console, 0xA, level_name);
    } else {
        say(console, 0xC, "第八关:计算小能手(冒险中)");
    }
    console.write("\n");
    say(console, 0xD, "温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!");
    say(console, 0x9,
        "如果想游玩关卡,请按下关卡编号-4对应的数字按键\n小贴士:单击按键B即可返回首页!");
    console.write("\n");
    colorclear(console);
}

}  // namespace

void ch_case2(Terminal& console) {
    for (;;) {
        draw_screen(console);
        pause(console);
        if (console.key_down(level_key)) {
            level_title(console, level_name, readouts);
            case8(console);
            return;
        }
        if (held(console, 'B')) return;
    }
}

}  // namespace kf
