/*
 * Gathers the game's environment variables into one Settings value. read_settings does the work
 * through a lookup function it is given, so a caller can supply variables of its own;
 * settings_from_environment hands it a lookup over std::getenv.
 */
#include "console/settings.h"

#include <cstdlib>

namespace kf {
namespace {

// A variable under its name, or else under the name it had before.
std::optional<std::string> either(const Environment& environment, const char* name,
                                  const char* former_name = nullptr) {
    std::optional<std::string> value = environment(name);
    // Only an unset variable falls back: with KINGFISHER_FULL_FRAMES set to "" and KF_FULL_FRAMES
    // to "1", the empty value wins and the switch is off.
    if (!value && former_name != nullptr) value = environment(former_name);
    return value;
}

// A switch is on when set to anything but "" or "0".
bool on(const std::optional<std::string>& value) {
    return value && !value->empty() && *value != "0";
}

}  // namespace

Settings read_settings(const Environment& environment) {
    Settings settings;
    settings.chord_ms = either(environment, "KINGFISHER_CHORD_MS").value_or("");
    settings.full_frames = on(either(environment, "KINGFISHER_FULL_FRAMES", "KF_FULL_FRAMES"));
    settings.no_x11_keys = on(either(environment, "KINGFISHER_NO_X11_KEYS"));
    // Stays optional, unlike chord_ms, because "" (no site) and unset (the build's own) mean
    // different things.
    settings.site = either(environment, "KINGFISHER_SITE");
    settings.data_home = environment("XDG_DATA_HOME");
    settings.home = environment("HOME");
    settings.display = environment("DISPLAY");
    settings.window_id = environment("WINDOWID");
    settings.test_hooks.console_tally =
        either(environment, "KINGFISHER_TEST_CONSOLE_TALLY", "KF_CONSOLE_TALLY").value_or("");
    return settings;
}

Settings settings_from_environment() {
    return read_settings([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // A std::string must not be built from a null pointer, so unset is told apart here.
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    });
}

}  // namespace kf
