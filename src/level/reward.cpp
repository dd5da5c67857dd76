#include "level/reward.h"

#include "shell/savecode.h"
#include "shell/state.h"
#include "ui/ops.h"

namespace kf {

void get_coin(Terminal& console, int amount) {
    console.write("\n");
    say(console, 0x6, "恭喜获得:[金币]x" + std::to_string(amount));
    coin += amount;
}

bool is_first_win(const FirstWin& win) {
    return cs[win.chapter] == win.level - 1;
}

bool pay_first_win(Terminal& console, const FirstWin& win) {
    if (!is_first_win(win)) return false;
    cs[win.chapter] = win.level;
    get_coin(console, win.coins);
    return true;
}

std::string progress_code() {
    return out(coin, cs[1], cs[2], ac, shop);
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
