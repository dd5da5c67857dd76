// The command line: the game takes a few options and no other arguments.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kf {

struct Options {
    enum class Action { play, help, version, wrong } action = Action::play;
    std::string folder;    // -C / --dir: where the game runs; empty for here
    std::string error;     // what was wrong, for Action::wrong
    std::string language;  // --lang: a language with a catalogue; empty for the locale's
};

// Reads the arguments after the program's name.
Options parse_options(std::span<const std::string_view> arguments);

std::string usage_text();    // --help, and after a wrong option
std::string version_text();  // --version

// The exit status after a wrong command line.
constexpr int usage_status = 2;

}  // namespace kf
