#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "console/platform.h"
#include "app/game.h"
#include "shell/options.h"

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

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const kf::Options options = kf::parse_options(arguments);
    if (options.action != kf::Options::Action::play) return answer(options);
    if (!options.folder.empty()) {
        std::error_code error;
        std::filesystem::current_path(options.folder, error);
        if (error) {
            std::fprintf(stderr, "kingfisher: cannot play in %s: %s\n", options.folder.c_str(),
                         error.message().c_str());
            return 1;
        }
    }
    int status = 0;
    {
        std::unique_ptr<kf::Terminal> terminal = kf::open_platform_terminal();
        status = kf::run_game(*terminal);
    }
    return status;
}
