#include "console/platform.h"
#include "shell/game.h"

int main() {
    int status = 0;
    {
        std::unique_ptr<kf::Terminal> terminal = kf::open_platform_terminal();
        kf::set_active_terminal(terminal.get());
        status = kf::run_game(*terminal);
        kf::set_active_terminal(nullptr);
    }
    return status;
}
