#include "shell/options.h"

#include <utility>

#ifndef KF_VERSION
#define KF_VERSION "unknown"
#endif

namespace kf {
namespace {

Options wrong(std::string error) {
    return {Options::Action::wrong, {}, std::move(error)};
}

}  // namespace

Options parse_options(std::span<const std::string_view> arguments) {
    Options options;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at];
        if (argument == "-h" || argument == "--help") return {Options::Action::help, {}, {}};
        if (argument == "-V" || argument == "--version") return {Options::Action::version, {}, {}};
        if (argument == "-C" || argument == "--dir") {
            if (at + 1 == arguments.size()) return wrong(std::string(argument) + " needs a folder");
            options.folder = arguments[++at];
            if (options.folder.empty()) return wrong(std::string(argument) + " needs a folder");
        } else if (argument.starts_with("--dir=")) {
            options.folder = argument.substr(6);
            if (options.folder.empty()) return wrong("--dir needs a folder");
        } else if (argument.starts_with("-C") && argument.size() > 2) {
            options.folder = argument.substr(2);
        } else if (argument.starts_with('-')) {
            return wrong("unknown option " + std::string(argument));
        } else {
            return wrong("unexpected argument " + std::string(argument));
        }
    }
    return options;
}

std::string usage_text() {
    return "Usage: kingfisher [-C DIR]\n"
           "A puzzle adventure for the text console (翠鸟迷途记).\n"
           "\n"
           "  -C, --dir DIR  play in DIR: the save file file/userdata.txt, the update\n"
           "                 feed data.txt and the announcements strings/ are there\n"
           "  -h, --help     show this help and leave\n"
           "  -V, --version  show the version and leave\n";
}

std::string version_text() {
    return "kingfisher " KF_VERSION "\n";
}

}  // namespace kf
