#include "shell/play_folder.h"

#include <cstdlib>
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
    return std::filesystem::is_regular_file(
        program.parent_path() / KF_DATA_FROM_PROGRAM / "strings" / "notice1.jvq", error);
#endif
}

std::filesystem::path data_folder(const char* xdg_data_home, const char* home) {
    if (xdg_data_home != nullptr && std::filesystem::path(xdg_data_home).is_absolute()) {
        return std::filesystem::path(xdg_data_home) / "kingfisher";
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "kingfisher";
    }
    return {};
}

std::filesystem::path play_folder(const std::filesystem::path& chosen, const Settings& settings) {
    if (!chosen.empty() || !runs_installed()) return chosen;
    return data_folder(settings.data_home ? settings.data_home->c_str() : nullptr,
                       settings.home ? settings.home->c_str() : nullptr);
}

}  // namespace kf
