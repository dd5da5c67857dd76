// Which language the game speaks, from what the player and the system say.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// What can name the player's language, strongest first.
struct LanguageSources {
    std::string command_line;         // --lang
    std::string game_variable;        // KINGFISHER_LANG
    std::string language_list;        // LANGUAGE: names separated by colons
    std::string locale;               // the first set of LC_ALL, LC_MESSAGES, LANG
    std::vector<std::string> system;  // the system's own list (Windows UI languages)
};

// The language code of a locale or language name ("en_GB.UTF-8" -> "en",
// "zh-Hans-CN" -> "zh"); empty for C, POSIX or nothing.
std::string language_code(std::string_view name);

// The language to play in, given the languages with a catalogue: the command
// line, then KINGFISHER_LANG, then the locale as gettext reads it (LANGUAGE's
// list counts only when the locale is not C or POSIX), then the system's list;
// the first name with a catalogue wins, Chinese where none has one.
std::string choose_language(const LanguageSources& sources,
                            bool (*has_catalogue)(std::string_view code));

// The environment's part of the sources, read as the C library holds it.
LanguageSources language_sources_from_environment();

}  // namespace kf
