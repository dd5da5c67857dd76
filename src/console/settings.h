// What can be set from outside the game, read once, in main, and handed to
// whatever needs it: the terminal backends, the play folder, the feed. The
// variables' names all begin with KINGFISHER_; a few earlier names (KF_...)
// are still read where the new one is unset.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kf {

struct Settings {
    // KINGFISHER_CHORD_MS as given: how long a key wait waits for keys
    // pressed with it (the key layer reads the number; "" keeps its own).
    std::string chord_ms;
    // KINGFISHER_FULL_FRAMES (formerly KF_FULL_FRAMES): every frame whole,
    // never as the cells that changed.
    bool full_frames = false;
    // KINGFISHER_NO_X11_KEYS: no held keys read from the X server.
    bool no_x11_keys = false;
    // KINGFISHER_SITE: the website of the update feed ("" for none); unset,
    // the build's own.
    std::optional<std::string> site;

    // What the system says of the player's desktop, as it was at start-up.
    std::optional<std::string> data_home;  // XDG_DATA_HOME
    std::optional<std::string> home;       // HOME
    std::optional<std::string> display;    // DISPLAY, the X server
    std::optional<std::string> window_id;  // WINDOWID, the terminal's X window

    // Hooks for the tests that watch the real program from outside; no
    // player sets them, and neither the help nor the manual names them.
    struct TestHooks {
        // KINGFISHER_TEST_CONSOLE_TALLY (formerly KF_CONSOLE_TALLY): a file
        // where the Windows console writes the count of its frame writes.
        std::string console_tally;
    } test_hooks;
};

// The value of an environment variable, nullopt when it is unset.
using Environment = std::function<std::optional<std::string>(const char* name)>;

Settings read_settings(const Environment& environment);
// The settings of this process's own environment.
Settings settings_from_environment();

}  // namespace kf
