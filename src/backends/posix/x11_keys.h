// Held keys read from the X server, for terminals that send only presses.
//
// A terminal under X11 that does not report key releases still runs in a
// window of the X server, and the server knows which keys are down. While
// the terminal's window (WINDOWID, which the terminal sets for the programs
// it runs) has the input focus, the keys the game tests are read from the
// server's keyboard state; at any other moment nothing is read. libX11 is
// loaded when the game starts, so that the game needs no X library to run.
//
// The server is a peer the game cannot trust to answer: every call to the
// library runs on a thread of its own, the game waits for an answer only a
// few tens of milliseconds, and a server that stays silent for about a
// second, or whose connection breaks, is dropped for good; the game then
// plays on the characters alone.
#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/settings.h"
#include "console/terminal.h"

namespace kf::posix {

// The terminal's window from WINDOWID's text (decimal, or hexadecimal with
// 0x); nullopt when it names none.
std::optional<unsigned long> window_from(std::string_view text);

// The virtual keys of the keys whose bits are set in a keymap of the server
// (32 bytes, a bit per keycode), given the keycode of each virtual key.
using Keymap = std::array<unsigned char, 32>;
using Keycodes = std::array<unsigned char, 256>;  // 0: no keycode
std::bitset<256> virtual_keys_down(const Keymap& keymap, const Keycodes& keycodes);

class X11Keys {
  public:
    // From the settings (DISPLAY, WINDOWID, KINGFISHER_NO_X11_KEYS); nullptr
    // where the switch is on, or the display, the library or the window is
    // not named or not there. Returns at once: the display is opened on the
    // worker thread.
    static std::unique_ptr<X11Keys> from_settings(const Settings& settings);

    virtual ~X11Keys() = default;

    // The keys down now, when the terminal's window has the focus; nullopt
    // when it has not or that cannot be told: the display is not open yet,
    // the server did not answer in time, or it is gone. Waits at most a
    // few tens of milliseconds; looks within a millisecond of each other
    // share one answer.
    virtual std::optional<std::bitset<256>> held() = 0;

    // The server is dropped for good: it never opened, fell silent or went
    // away; held() answers nullopt from now on.
    virtual bool gone() const = 0;
};

// The few things of libX11 the game calls, declared here as the library
// defines them, so that no X header is needed to build the game; tests
// stand in for the server with a table of their own.
namespace xlib {
struct Display;
using Window = unsigned long;
using KeySym = unsigned long;
using KeyCode = unsigned char;
using ErrorHandler = int (*)(Display*, void*);
using IoErrorHandler = int (*)(Display*);
using IoErrorExitHandler = void (*)(Display*, void*);
}  // namespace xlib

struct X11Library {
    xlib::Display* (*open_display)(const char*);
    int (*close_display)(xlib::Display*);
    int (*query_keymap)(xlib::Display*, char*);
    int (*get_input_focus)(xlib::Display*, xlib::Window*, int*);
    int (*query_tree)(xlib::Display*, xlib::Window, xlib::Window*, xlib::Window*, xlib::Window**,
                      unsigned int*);
    xlib::KeyCode (*keysym_to_keycode)(xlib::Display*, xlib::KeySym);
    int (*free)(void*);
    xlib::ErrorHandler (*set_error_handler)(xlib::ErrorHandler);
    xlib::IoErrorHandler (*set_io_error_handler)(xlib::IoErrorHandler);
    // libX11 1.8 and later; nullptr before.
    void (*set_io_error_exit_handler)(xlib::Display*, xlib::IoErrorExitHandler, void*);
};

// How long the game waits for the server.
struct X11Patience {
    Millis open{1000};        // for the display to open; then it is dropped
    Millis answer{40};        // for the answer to one look; then that look gets nullopt
    Millis unanswered{1000};  // for an answer at all; then the server is dropped
    Millis kept{1};           // an answer serves the looks this soon after it
};

// The held keys of `window` on the display named `display`, read through
// `library`; the worker thread starts at once.
std::unique_ptr<X11Keys> x11_keys_through(const X11Library& library, std::string display,
                                          unsigned long window, X11Patience patience = {});

}  // namespace kf::posix
