/*
 * Reads settings out of small maps of variables instead of the process's environment, so no test
 * depends on the machine it runs on or on another test. Each case hands read_settings a lookup
 * over its own map and compares the fields that come back. The cases cover defaults, switches,
 * variables with two names and values passed on unchanged.
 */
#include "console/settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kf {
namespace {

using Variables = std::map<std::string, std::string>;

Settings read_from(const Variables& variables) {
    // An absent name gives nullopt and a name set to nothing gives "". The cases below need the
    // two kept apart: an empty new name still hides the old one, and an empty site still counts as
    // given.
    return read_settings([&variables](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    });
}

TEST(SettingsFromEnvironment, NothingSetKeepsEveryDefault) {
    const Settings settings = read_from({});
    EXPECT_EQ(settings.chord_ms, "");
    EXPECT_FALSE(settings.full_frames);
    EXPECT_FALSE(settings.no_x11_keys);
    EXPECT_FALSE(settings.site.has_value());
    EXPECT_FALSE(settings.display.has_value());
    EXPECT_EQ(settings.test_hooks.console_tally, "");
}

// A switch is on for anything but "" and "0"; the earlier name counts only
// while the new one is unset.
TEST(SettingsFromEnvironment, FullFramesUnderTheNewNameOrTheOldOne) {
    // The rows with both names pin the order. With the new name "" and the old one "1" the result
    // is false, since the new name is set and "" means off.
    const struct {
        Variables variables;
        bool full_frames;
    } cases[] = {
        {{{"KINGFISHER_FULL_FRAMES", "1"}}, true},
        {{{"KINGFISHER_FULL_FRAMES", "yes"}}, true},
        {{{"KINGFISHER_FULL_FRAMES", "0"}}, false},
        {{{"KINGFISHER_FULL_FRAMES", ""}}, false},
        {{{"KF_FULL_FRAMES", "1"}}, true},
        {{{"KF_FULL_FRAMES", "0"}}, false},
        {{{"KINGFISHER_FULL_FRAMES", "0"}, {"KF_FULL_FRAMES", "1"}}, false},
        {{{"KINGFISHER_FULL_FRAMES", ""}, {"KF_FULL_FRAMES", "1"}}, false},
        {{{"KINGFISHER_FULL_FRAMES", "1"}, {"KF_FULL_FRAMES", "0"}}, true},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ doesn't stop the loop, so the trace names the variables of each row that
        // fails.
        SCOPED_TRACE(::testing::PrintToString(c.variables));
        EXPECT_EQ(read_from(c.variables).full_frames, c.full_frames);
    }
}

TEST(SettingsFromEnvironment, TheConsoleTallyIsATestHookUnderEitherName) {
    EXPECT_EQ(read_from({{"KINGFISHER_TEST_CONSOLE_TALLY", "a.txt"}}).test_hooks.console_tally,
              "a.txt");
    EXPECT_EQ(read_from({{"KF_CONSOLE_TALLY", "b.txt"}}).test_hooks.console_tally, "b.txt");
    // With both names set the new one wins, whatever the old one holds.
    EXPECT_EQ(read_from({{"KINGFISHER_TEST_CONSOLE_TALLY", "a.txt"}, {"KF_CONSOLE_TALLY", "b.txt"}})
                  .test_hooks.console_tally,
              "a.txt");
}

TEST(SettingsFromEnvironment, TheOtherVariablesAreTakenAsGiven) {
    const Settings settings = read_from({{"KINGFISHER_CHORD_MS", "30"},
                                         {"KINGFISHER_NO_X11_KEYS", "1"},
                                         {"KINGFISHER_SITE", ""},
                                         {"XDG_DATA_HOME", "/data"},
                                         {"HOME", "/home/p"},
                                         {"DISPLAY", ":7"},
                                         {"WINDOWID", "0x1"}});
    EXPECT_EQ(settings.chord_ms, "30");
    EXPECT_TRUE(settings.no_x11_keys);
    // Set but empty stays a value here, while with nothing set the site has none.
    EXPECT_EQ(settings.site, std::optional<std::string>(""));
    EXPECT_EQ(settings.data_home, std::optional<std::string>("/data"));
    EXPECT_EQ(settings.home, std::optional<std::string>("/home/p"));
    EXPECT_EQ(settings.display, std::optional<std::string>(":7"));
    EXPECT_EQ(settings.window_id, std::optional<std::string>("0x1"));
    EXPECT_FALSE(read_from({{"KINGFISHER_NO_X11_KEYS", "0"}}).no_x11_keys);
}

}  // namespace
}  // namespace kf
