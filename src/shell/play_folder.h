// Where the game keeps its files (the save, the feed, the player's own
// announcement pages): a game unpacked into a folder of its own, or run from
// its build tree, plays in the folder it is started in, as it always has; an
// installed game keeps them in the player's data folder, whatever folder it
// is started in.
#pragma once

#include <filesystem>

#include "console/settings.h"

namespace kf {

// The program lies in an install layout: the announcement pages that an
// install puts beside it are there. Never on Windows, where the game plays
// where it is unpacked.
bool runs_installed();

// The player's data folder for the game from the XDG variables:
// $XDG_DATA_HOME/kingfisher, else $HOME/.local/share/kingfisher (a relative
// XDG_DATA_HOME counts as unset); empty when neither names a folder.
std::filesystem::path data_folder(const char* xdg_data_home, const char* home);

// The folder to play in: `chosen` (from -C) when given, the player's data
// folder for an installed game (from the settings' XDG_DATA_HOME and HOME),
// else empty for the current folder.
std::filesystem::path play_folder(const std::filesystem::path& chosen, const Settings& settings);

}  // namespace kf
