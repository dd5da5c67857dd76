#include "app/game.h"

#include "app/menu.h"
#include "shell/login.h"
#include "shell/state.h"

namespace kf {

int run_game(Terminal& console) {
    try {
        reset_state();
        read(console);
        console.show_cursor(false);
        // The console is both the output handle and the window that owns the
        // settings console's message box.
        for (;;) menu_pass(console, console);
    } catch (const GameEnd& end) {
        return end.status;
    }
}

}  // namespace kf
