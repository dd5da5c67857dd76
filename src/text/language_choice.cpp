/*
 * Chooses a language by lining up candidate names from strongest to weakest and taking the first
 * whose code has a catalogue. language_sources_from_environment fills in only what the environment
 * holds, leaving the command line and the system list empty. choose_language then reduces each
 * name to its code with language_code and asks the function it is given.
 */
#include "text/language_choice.h"

#include <cctype>
#include <cstdlib>

#include "text/catalogue.h"

namespace kf {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> colon_list(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const std::size_t end = list.find(':');
        // Empty names are dropped, so "en::zh" gives en and zh. For the last name `end` is npos,
        // and substr takes the whole rest.
        if (end != 0) names.emplace_back(list.substr(0, end));
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return names;
}

}  // namespace

std::string language_code(std::string_view name) {
    const std::size_t end = name.find_first_of("_-.@");
    std::string code(name.substr(0, end));
    for (char& letter : code)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (code == "c" || code == "posix") return {};
    return code;
}

std::string choose_language(const LanguageSources& sources,
                            bool (*has_catalogue)(std::string_view code)) {
    std::vector<std::string> names{sources.command_line, sources.game_variable};
    if (!language_code(sources.locale).empty()) {
        // LANGUAGE goes ahead of the locale: with "fr:zh" and the locale en_GB the order is fr,
        // zh, en_GB.
        for (std::string& name : colon_list(sources.language_list))
            names.push_back(std::move(name));
        names.push_back(sources.locale);
    }
    names.insert(names.end(), sources.system.begin(), sources.system.end());
    for (const std::string& name : names) {
        const std::string code = language_code(name);
        if (!code.empty() && has_catalogue(code)) return code;
    }
    return std::string(chinese);
}

LanguageSources language_sources_from_environment() {
    LanguageSources sources;
    sources.game_variable = variable("KINGFISHER_LANG");
    sources.language_list = variable("LANGUAGE");
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        sources.locale = variable(name);
        // An empty variable counts as unset, but LC_ALL=C ends the search and so hides LANG.
        if (!sources.locale.empty()) break;
    }
    return sources;
}

}  // namespace kf
