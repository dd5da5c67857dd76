/*
 * Draws the achievement list once, each title coloured by whether it is won and followed by the
 * matching text, then returns after a key.
 */
#include "screens/achievement_list.h"
#include "screens/screens.h"
#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {

void atimet(Terminal& console) {
    say(console, 0x9, tr("成就列表(3)"));
    // The index ties entry to won flag, so their order must agree.
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        // Only a won achievement shows its won form.
        const bool won = achievement_won(i);
        say(console, won ? 0xA : 0x8, tr(achievements[i].title));
        colorclear(console);
        console.write(tr(won ? achievements[i].won : achievements[i].locked));
        console.write("\n");
    }
    console.write("\n");
    say(console, 0x7, tr("按任意键返回首页"));
    pause(console);
}

}  // namespace kf
