/*
 * Repeats menu passes in a loop with no exit of its own; a thrown GameEnd carries the status out.
 */
#include "app/game.h"

#include "app/menu.h"
#include "screens/login.h"
#include "shell/state.h"

namespace kf {

int run_game(Terminal& console) {
    try {
        reset_state();
        read(console);
        console.show_cursor(false);
        for (;;) menu_pass(console);
    } catch (const GameEnd& end) {
        return end.status;
    }
}

}  // namespace kf
