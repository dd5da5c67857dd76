// Where the game keeps its files (the save, the feed, the player's own
// announcement pages): a game unpacked into a folder of its own, or run from
// its build tree, plays in the folder it is started in, as it always has; an
// installed game keeps them in the player's data folder, whatever folder it
// is started in.
#pragma once

#include <filesystem>
#include <optional>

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

// The player's data folder of an installed game: from the XDG variables, with
// the account's home (`account_home`) standing in for an unset or empty HOME;
// nothing when no home is known at all.
std::optional<std::filesystem::path> installed_play_folder(
    const char* xdg_data_home, const char* home, const std::filesystem::path& account_home);

// The folder to play in: `chosen` (from -C) when given, the player's data
// folder for an installed game (from the settings' XDG_DATA_HOME and HOME,
// or the account's home), else empty for the current folder. Nothing when
// the game is installed and no folder of the player's can be found: an
// installed game never plays in whatever folder it was started in.
std::optional<std::filesystem::path> play_folder(const std::filesystem::path& chosen,
                                                 const Settings& settings);

}  // namespace kf
