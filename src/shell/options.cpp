#include "shell/options.h"

#include <getopt.h>

#include <string>
#include <utility>
#include <vector>

#include "text/catalogue.h"

#ifndef KF_VERSION
#define KF_VERSION "unknown"
#endif

namespace kf {
namespace {

Options wrong(std::string error) {
    return {Options::Action::wrong, {}, std::move(error), {}};
}

// The option as the player wrote it, without a value given with "=".
std::string written(const char* argument, int short_name) {
    const std::string_view text = argument;
    if (text.starts_with("--")) return std::string(text.substr(0, text.find('=')));
    return std::string("-") + static_cast<char>(short_name);
}

// "--name=value": a long option written with its value.
bool gave_a_value(std::string_view argument) {
    return argument.starts_with("--") && argument.find('=') != std::string_view::npos;
}

// getopt_long keeps its place in globals: every parse starts afresh, quietly
// (the messages are ours).
struct GetoptScan {
    GetoptScan() {
        optind = 0;
        opterr = 0;
    }
};

}  // namespace

Options parse_options(std::span<const std::string_view> arguments) {
    // getopt_long takes C strings it may reorder: copies, with a program name.
    std::vector<std::string> copies{"kingfisher"};
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& copy : copies) argv.push_back(copy.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    static const option long_options[] = {{"dir", required_argument, nullptr, 'C'},
                                          {"help", no_argument, nullptr, 'h'},
                                          {"lang", required_argument, nullptr, 'L'},
                                          {"version", no_argument, nullptr, 'V'},
                                          {nullptr, 0, nullptr, 0}};
    Options options;
    const GetoptScan scan;
    // "+": the options end at the first other argument; ":": a missing value
    // is told apart from an unknown option.
    for (int found;
         (found = getopt_long(argc, argv.data(), "+:C:hV", long_options, nullptr)) != -1;) {
        const char* argument = argv[static_cast<std::size_t>(optind - 1)];
        switch (found) {
            case 'h':
                return {Options::Action::help, {}, {}, options.language};
            case 'V':
                return {Options::Action::version, {}, {}, options.language};
            case 'C':
                if (*optarg == '\0') return wrong(written(argument, 'C') + " needs a folder");
                options.folder = optarg;
                break;
            case 'L':
                if (!has_catalogue(optarg)) {
                    return wrong("--lang knows no language \"" + std::string(optarg) + "\" (" +
                                 spoken_languages() + ")");
                }
                options.language = optarg;
                break;
            case ':':
                // A value given to an option that takes none comes back here
                // from some C libraries, as '?' from others.
                if (gave_a_value(argument))
                    return wrong(written(argument, optopt) + " takes no value");
                return wrong(written(argument, optopt) +
                             (optopt == 'L' ? " needs a language" : " needs a folder"));
            default:
                // Only --help=... and --version=... come back with a known name.
                if (optopt == 'h' || optopt == 'V') {
                    return wrong(written(argument, optopt) + " takes no value");
                }
                return wrong("unknown option " + written(argument, optopt));
        }
    }
    if (optind < argc) {
        return wrong("unexpected argument " + copies[static_cast<std::size_t>(optind)]);
    }
    return options;
}

std::string usage_text() {
    return std::string(
        tr("Usage: kingfisher [-C DIR] [--lang LANG]\n"
           "A puzzle adventure for the text console (翠鸟迷途记).\n"
           "\n"
           "  -C, --dir DIR  play in DIR\n"
           "  --lang LANG    play in LANG: zh (Chinese) or en (English); else the\n"
           "                 locale's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n"
           "  -h, --help     show this help and leave\n"
           "  -V, --version  show the version and leave\n"
           "\n"
           "Files: the save file/userdata.txt, the update feed data.txt and your own\n"
           "announcements strings/ lie in the folder the game plays in: DIR with -C;\n"
           "for an installed game $XDG_DATA_HOME/kingfisher (else\n"
           "~/.local/share/kingfisher); else, and always on Windows, the folder it\n"
           "is started in.\n"
           "\n"
           "Environment:\n"
           "  KINGFISHER_CHORD_MS     ms a key waits for keys pressed with it (0-1000)\n"
           "  KINGFISHER_FULL_FRAMES  1: send every frame whole\n"
           "  KINGFISHER_LANG         the language, as --lang (which wins over it)\n"
           "  KINGFISHER_NO_X11_KEYS  1: read no held keys from the X server\n"
           "  KINGFISHER_SITE         website of the update feed; empty for none\n"));
}

std::string version_text() {
    return "kingfisher " KF_VERSION "\n";
}

}  // namespace kf
