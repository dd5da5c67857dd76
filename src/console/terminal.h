// The one seam between the game and the platform. Every effect the game has on
// the outside world (text, colour, clearing, cursor, keys, time, typed input,
// notices, the browser and the feed fetch) goes through a Terminal. There are
// four of them: the POSIX terminal, the Windows console, the browser page and
// the scripted terminal of the tests; one is picked at start-up and passed
// down to every screen.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kf {

// A Windows console text attribute: 0x1 blue, 0x2 green, 0x4 red, 0x8 intensity.
using Attr = std::uint16_t;

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// Virtual-key codes as the game tests them: capital ASCII for letters, the
// digit row as ASCII digits, 0x11 for either Ctrl key. The numeric keypad has
// codes of its own (0x60-0x69) and is never a digit-row key.
namespace vk {
constexpr int control = 0x11;
constexpr int numpad0 = 0x60;
constexpr int digit(int d) {
    return 0x30 + d;
}
constexpr int letter(char upper) {
    return static_cast<unsigned char>(upper);
}
}  // namespace vk

// Thrown to end the game: end of input at a prompt or script (status 0), the
// fatal save-code error (status 1). `main` catches it after the terminal has
// unwound, so every way out restores the terminal.
struct GameEnd {
    int status = 0;
};

class Terminal {
  public:
    virtual ~Terminal() = default;

    // Output. Text is UTF-8; the backend converts it for the device.
    virtual void set_attribute(Attr attribute) = 0;
    virtual void write(std::string_view text) = 0;
    virtual void clear() = 0;  // clear the screen, cursor home
    virtual void show_cursor(bool visible) = 0;

    // Keys. wait_key blocks until one key press and consumes it; key_down
    // tells whether a key is held at this moment.
    virtual void wait_key() = 0;
    virtual bool key_down(int virtual_key) = 0;
    // Forgets the presses queued for key waits so far: a screen that polled
    // keys leaves, and the next wait takes only a press made after this. Where
    // releases are known, the auto-repeats of a key held now are no new
    // presses either, until it is let go.
    virtual void forget_presses() = 0;
    // Whether the key tests are exact at this moment: the terminal tells each
    // key's release (or a keyboard state tells the keys held); false where
    // it sends only the characters typed.
    virtual bool keys_exact() = 0;

    // Time. sleep_until is how paced output keeps to its deadlines.
    virtual Clock::time_point now() = 0;
    virtual void sleep_until(Clock::time_point deadline) = 0;
    // Whether the player may have been away from the game since the last
    // ask: it was stopped and resumed, its page was hidden, its console lost
    // the focus. Reported once; a terminal that cannot tell says false. A
    // screen that runs in real time waits for the player after it.
    virtual bool was_away() = 0;

    // Typed input: one line typed with echo, without its line end; nullopt
    // when input has ended. (Words and numbers over the lines: ui/typed_input.h.)
    virtual std::optional<std::string> read_line() = 0;

    // A modal notice with a caption; returns when the player dismisses it.
    virtual void message_box(std::string_view text, std::string_view caption) = 0;
    // Opens an address in the browser without waiting for it.
    virtual void open_address(const std::string& address) = 0;
    // Fetches an address into a file, blocking until done or timed out.
    // Returns false on any failure, a body longer than `most_fetched_bytes`
    // included; the file may then be missing, empty or hold the start of the
    // body. Ctrl+C ends the fetch and the game at once.
    virtual bool fetch(const std::string& address, const std::string& file) = 0;
    // The feed is one version line: a few kilobytes are more than plenty.
    static constexpr std::size_t most_fetched_bytes = 8192;
};

}  // namespace kf
