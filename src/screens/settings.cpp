/*
 * Shows two pages of settings and changes them by single keys. Each round of ctrl redraws the
 * current page, waits for a key, and lets that page's key function store the change and return a
 * Next, which decides whether to stay, flip or leave. The settings live in shared shell state, so
 * a change becomes visible at the next redraw.
 */
#include <string>

#include "screens/login.h"
#include "screens/screens.h"
#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {
namespace {

enum class Next { stay, other_page, leave };

void difficulty_line(Terminal& console, Attr attribute, std::string_view name, Difficulty level) {
    std::string line(tr(name));
    if (difficulty() == level) line += tr("(已选择)");
    say(console, attribute, line);
}

void draw_first_page(Terminal& console) {
    say(console, 0x8, tr("控制台(第1页)"));
    // Names are passed untranslated, since difficulty_line calls tr itself.
    difficulty_line(console, 0xA, "1.简单模式", Difficulty::easy);
    difficulty_line(console, 0xE, "2.普通模式", Difficulty::normal);
    difficulty_line(console, 0xC, "3.困难模式", Difficulty::hard);
    say(console, 0x5, tr("4.噩梦模式(未开发)"));
    say(console, 0x8, tr("按下对应数字调整难度\n"));
    say(console, 0xD, tr("温馨提示:如果想重新输入存档码,请按下字符T\n"));
    say(console, 0x9, tr("D->下一页\n单击B返回首页"));
}

void draw_second_page(Terminal& console) {
    say(console, 0x8, tr("控制台(第2页)"));
    say(console, 0xA, tr("游戏剧情设置:剧情显示调节(0/1)"));
    say(console, 0xC, tr(stories_shown() ? "目前状态:显示剧情" : "目前状态:不显示剧情"));
    say(console, 0xA, tr("游戏设置:关卡名显示调节(y/n)"));
    say(console, 0xC,
        tr(all_levels_named() ? "目前状态:显示所有关卡" : "目前状态:只显示已通过的关卡"));
    console.write("\n");
    say(console, 0x9, tr("A<-上一页\n单击B返回首页"));
}

// The first key found down acts.
Next first_page_keys(Terminal& console) {
    // The digit doubles as the level's number: key '2' calls set_difficulty(2). Digits are tested
    // first, so 1 held together with D sets the difficulty and keeps the page.
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        if (held(console, static_cast<char>('0' + difficulty))) {
            set_difficulty(difficulty);
            return Next::stay;
        }
    }
    if (held(console, 'D')) return Next::other_page;
    if (held(console, 'B')) return Next::leave;
    if (held(console, 'T')) {
        // Runs the whole login again, network question included, and then closes the settings.
        read(console);
        return Next::leave;
    }
    qd(console);
    return Next::stay;
}

Next second_page_keys(Terminal& console) {
    if (held(console, '0')) {
        set_stories_shown(true);
    } else if (held(console, '1')) {
        set_stories_shown(false);
    } else if (held(console, 'Y')) {
        set_all_levels_named(true);
    } else if (held(console, 'N')) {
        set_all_levels_named(false);
    } else if (held(console, 'A')) {
        return Next::other_page;
    } else if (held(console, 'B')) {
        return Next::leave;
    }
    // Reached after a changed setting and after an unknown key alike; either way the page is drawn
    // again.
    return Next::stay;
}

}  // namespace

void ctrl(Terminal& console) {
    bool first_page = true;
    for (;;) {
        cls(console);
        if (first_page) {
            draw_first_page(console);
        } else {
            draw_second_page(console);
        }
        colorclear(console);
        pause(console);
        const Next next = first_page ? first_page_keys(console) : second_page_keys(console);
        if (next == Next::leave) return;
        // Flipping is enough with two pages: D leads from the first to the second, A back.
        if (next == Next::other_page) first_page = !first_page;
    }
}

}  // namespace kf
