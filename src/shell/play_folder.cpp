/*
 * Settles the directory the game runs in. play_folder drives the rest: runs_installed decides
 * whether the player's own folder is needed at all, installed_play_folder then settles which home
 * counts, and data_folder joins the path from it. Paths are only computed here, and no folder is
 * created.
 */
#include "shell/play_folder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "kf_layout.h"
#include "os/host.h"

namespace kf {

bool runs_installed() {
#ifdef _WIN32
    return false;
#else
    const std::filesystem::path program = program_file();
    if (program.empty()) return false;
    std::error_code error;
    // With an error_code the probe does not throw: a path that cannot be examined counts as not
    // installed.
    return std::filesystem::is_regular_file(
        program.parent_path() / KF_DATA_FROM_PROGRAM / "strings" / "notice1.jvq", error);
#endif
}

std::filesystem::path data_folder(const char* xdg_data_home, const char* home) {
    // An empty XDG_DATA_HOME is not absolute either, so it falls through to the home folder as
    // well.
    if (xdg_data_home != nullptr && std::filesystem::path(xdg_data_home).is_absolute()) {
        return std::filesystem::path(xdg_data_home) / "kingfisher";
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "kingfisher";
    }
    return {};
}

std::optional<std::filesystem::path> installed_play_folder(
    const char* xdg_data_home, const char* home, const std::filesystem::path& account_home) {
    const std::string home_or_account =
        home != nullptr && *home != '\0' ? std::string(home) : account_home.string();
    std::filesystem::path folder = data_folder(xdg_data_home, home_or_account.c_str());
    if (folder.empty()) return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> play_folder(const std::filesystem::path& chosen,
                                                 const Settings& settings) {
    // An empty path and nullopt differ: the first means the current folder, the second that no
    // folder was found.
    if (!chosen.empty() || !runs_installed()) return chosen;
#ifdef _WIN32
    static_cast<void>(settings);
    return std::nullopt;  // never installed
#else
    const char* home = settings.home ? settings.home->c_str() : nullptr;
    const bool has_home = home != nullptr && *home != '\0';
    return installed_play_folder(settings.data_home ? settings.data_home->c_str() : nullptr, home,
                                 has_home ? std::filesystem::path() : account_home());
#endif
}

}  // namespace kf
