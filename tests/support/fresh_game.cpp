#include "support/fresh_game.h"

#include "shell/state.h"

namespace kf::test {

FreshGame::FreshGame() {
    reset_state();
}

}  // namespace kf::test
