/*
 * Shows the title and a notice until a key is pressed, turning a GameEnd into the exit status.
 */
#include "shell/game.h"

#include "console/ops.h"

namespace kf {

int run_game(Terminal& console) {
    try {
        cls();
        logo(console);
        say(console, 0x7, "游戏正在建设中,按任意键退出");
        pause();
    } catch (const GameEnd& end) {
        return end.status;
    }
    return 0;
}

}  // namespace kf
