// The platform's terminal, picked at build time: one implementation per
// platform folder, each defining this function.
#pragma once

#include <memory>

#include "console/settings.h"
#include "console/terminal.h"

namespace kf {

// Takes over the console for the game, as the settings ask; the terminal is
// given back as it was when the returned object is destroyed.
std::unique_ptr<Terminal> open_platform_terminal(const Settings& settings);

}  // namespace kf
