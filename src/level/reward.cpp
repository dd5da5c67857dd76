/*
 * Pays a level's first win and saves it, as two separate steps. first_win_reward() joins them and
 * skips the save when nothing was paid; a caller of pay_first_win() must call save_progress()
 * itself to keep the win.
 */
#include "level/reward.h"

#include "shell/savecode.h"
#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {

void get_coin(Terminal& console, int amount) {
    console.write("\n");
    say(console, 0x6, fill(tr("恭喜获得:[金币]x{}"), {std::to_string(amount)}));
    add_coins(amount);
}

bool pay_first_win(Terminal& console, const FirstWin& win) {
    if (!first_win(win.chapter, win.level)) return false;
    set_levels_passed(win.chapter, win.level);
    get_coin(console, win.coins);
    return true;
}

void save_progress(Terminal& console) {
    save_or_warn(progress_code(), console);
}

bool first_win_reward(Terminal& console, const FirstWin& win) {
    if (!pay_first_win(console, win)) return false;
    save_progress(console);
    return true;
}

}  // namespace kf
