// A fresh game for a test: the globals at their start values, an empty
// working folder of its own, and a scripted terminal to play on.
#pragma once

#include <optional>
#include <string>

#include "support/fresh_folder.h"
#include "support/scripted_terminal.h"

namespace kf::test {

class FreshGame {
  public:
    FreshGame();
    FreshGame(const FreshGame&) = delete;
    FreshGame& operator=(const FreshGame&) = delete;

    // What the save file holds, if it exists.
    std::optional<std::string> saved() const;

    FreshFolder folder;
    ScriptedTerminal term;
};

}  // namespace kf::test
