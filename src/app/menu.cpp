/*
 * Draws the menu, waits for a key, then polls the menu keys one after another and runs what each
 * opens. Progress is not kept here: the chapter lines and the lock on the second chapter ask
 * levels_passed afresh. When a screen returns, the remaining keys are still polled; the menu is
 * redrawn on the caller's next pass.
 */
#include "app/menu.h"

#include <ctime>
#include <string>

#include "chapter1/chapter1.h"
#include "chapter2/chapter2.h"
#include "level/random.h"
#include "screens/screens.h"
#include "shell/feed.h"
#include "shell/savecode.h"
#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {
namespace {

bool chapter1_passed() {
    return levels_passed(1) >= chapter1_level_count();
}

void draw_chapters(Terminal& console) {
    say(console, 0x8, tr("请选择想要游玩的章节:"));
    if (chapter1_passed()) {
        say(console, 0xA, tr("第一章节:矩阵探秘(已通关)"));
    } else {
        say(console, 0xC, tr("第一章节:矩阵探秘(冒险中)"));
    }
    // The second chapter is locked while the first is unfinished, in progress at zero levels
    // passed, and shown as passed from one level on.
    if (!chapter1_passed()) {
        say(console, 0x8,
            fill(tr("第二章节:暂未解锁({}/{})"),
                 {std::to_string(levels_passed(1)), std::to_string(chapter1_level_count())}));
    } else if (levels_passed(2) <= 0) {
        say(console, 0xC, tr("第二章节:管道追踪(冒险中)"));
    } else {
        say(console, 0xA, tr("第二章节:管道追踪(已通关)"));
    }
    // The count adds both chapters: 5 levels in the first and 1 in the second show as 6/16.
    say(console, 0x8,
        fill(tr("第三章节:暂未解锁({}/16)"),
             {std::to_string(levels_passed(1) + levels_passed(2))}));
}

void draw_hints(Terminal& console) {
    say(console, 0x7, tr("成就列表:按下数字9查看"));
    say(console, 0x6, tr("按字母S进入阿棠的良心商店!"));
    console.write("\n");
    say(console, 0x9, tr("想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!"));
    say(console, 0xE, tr("冷知识:按下Ctrl+E即可进入控制台!"));
    say(console, 0xD,
        tr("按数字0对游戏进度进行存档\n温馨提示:存档码输错了怎么办?进入控制台进行调整!"));
    console.write("\n");
    if (has_news()) {
        say(console, 0xC, tr("发现更新版本(请前往官网更新!)"));
        console.write("\n");
    } else {
        say(console, 0xE, tr("已是最新版本"));
    }
}

void save(Terminal& console) {
    const std::string code = progress_code();
    // Only a save that reports success is confirmed; the one-second wait follows either way, so
    // that the outcome can be read.
    if (save_or_warn(code, console))
        say(console, 0x4, fill(tr("./file/userdata.txt修改已生效:{}"), {code}));
    colorclear(console);
    wait(console, Seconds(1));
}

void open_screen(void (*screen)(Terminal&), Terminal& console) {
    cls(console);
    screen(console);
}

void run_held_keys(Terminal& console) {
    if (held(console, '0')) save(console);
    if (held(console, '9')) open_screen(atimet, console);
    if (Ctrl_E(console)) {
        cls(console);
        ctrl(console);
    }
    if (exit(console)) open_screen(notice, console);
    if (held(console, '1')) open_screen(ch_case1, console);
    // The lock is checked after ch_case1 may have run, so levels passed there in this same pass
    // count.
    if (held(console, '2') && chapter1_passed()) open_screen(ch_case2, console);
    if (held(console, 'C')) open_screen(cmd, console);
    if (held(console, 'G') && has_site()) console.open_address(site_address(download_path));
    if (held(console, 'S')) open_screen(shop_list, console);
}

}  // namespace

void menu_pass(Terminal& console) {
    random_source().seed(static_cast<unsigned>(std::time(nullptr)));
    cls(console);
    logo(console);
    draw_chapters(console);
    draw_hints(console);
    colorclear(console);
    pause(console);
    run_held_keys(console);
}

}  // namespace kf
