/*
 * Resets the game's globals for each new play and reads the save file back unchanged, telling a
 * missing file from an empty one.
 */
#include "support/fresh_game.h"

#include <fstream>
#include <sstream>

#include "shell/savecode.h"
#include "shell/state.h"

namespace kf::test {

FreshGame::FreshGame() {
    reset_state();
}

std::optional<std::string> FreshGame::saved() const {
    std::ifstream file(save_file_path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace kf::test
