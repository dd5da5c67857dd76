#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/game.h"
#include "console/platform.h"
#include "console/settings.h"
#include "os/host.h"
#include "shell/feed.h"
#include "shell/options.h"
#include "shell/play_folder.h"
#include "text/catalogue.h"
#include "text/language_choice.h"

namespace {

// Help, version and a wrong command line are answered before the terminal is
// taken over, so none of them changes the terminal's modes.
int answer(const kf::Options& options) {
    if (options.action == kf::Options::Action::help) {
        std::fputs(kf::usage_text().c_str(), stdout);
        return 0;
    }
    if (options.action == kf::Options::Action::version) {
        std::fputs(kf::version_text().c_str(), stdout);
        return 0;
    }
    std::fprintf(stderr, "kingfisher: %s\n%s", options.error.c_str(), kf::usage_text().c_str());
    return kf::usage_status;
}

// Moves into the folder the game plays in. The folder given with -C must be
// there; the player's data folder of an installed game is made when missing.
bool go_to_play_folder(const kf::Options& options, const kf::Settings& settings) {
    const std::optional<std::filesystem::path> found = kf::play_folder(options.folder, settings);
    if (!found) {
        std::fputs(
            "kingfisher: no folder for your saves: HOME is not set and your account has "
            "no home folder; set HOME or XDG_DATA_HOME, or choose a folder with -C DIR\n",
            stderr);
        return false;
    }
    const std::filesystem::path& folder = *found;
    if (folder.empty()) return true;
    std::error_code error;
    if (options.folder.empty()) std::filesystem::create_directories(folder, error);
    if (!error) std::filesystem::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "kingfisher: cannot play in %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
    }
    return !error;
}

// The language, before anything is said: --lang, KINGFISHER_LANG, the
// locale, the system's interface languages.
void choose_language(const kf::Options& options) {
    kf::LanguageSources sources = kf::language_sources_from_environment();
    sources.command_line = options.language;
    sources.system = kf::system_languages();
    kf::set_language(kf::choose_language(sources, kf::has_catalogue));
}

}  // namespace

int main(int argc, char** argv) {
    kf::note_program_argument(argc > 0 ? argv[0] : nullptr);
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const kf::Options options = kf::parse_options(arguments);
    choose_language(options);
    if (options.action != kf::Options::Action::play) return answer(options);
    // The environment is read here, once, and its settings handed down.
    const kf::Settings settings = kf::settings_from_environment();
    if (!go_to_play_folder(options, settings)) return 1;
    kf::set_site(settings.site);
    int status = 0;
    {
        std::unique_ptr<kf::Terminal> terminal = kf::open_platform_terminal(settings);
        status = kf::run_game(*terminal);
    }
    return status;
}
