/*
 * Runs the game on the platform's terminal, which is destroyed before the status is returned.
 */
#include "console/platform.h"
#include "shell/game.h"

int main() {
    int status = 0;
    {
        std::unique_ptr<kf::Terminal> terminal = kf::open_platform_terminal();
        status = kf::run_game(*terminal);
    }
    return status;
}
