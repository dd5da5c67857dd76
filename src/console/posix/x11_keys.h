// Held keys read from the X server, for terminals that send only presses.
//
// A terminal under X11 that does not report key releases still runs in a
// window of the X server, and the server knows which keys are down. While
// the terminal's window (WINDOWID, which the terminal sets for the programs
// it runs) has the input focus, the keys the game tests are read from the
// server's keyboard state; at any other moment nothing is read. libX11 is
// loaded when the game starts, so that the game needs no X library to run.
#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <string_view>

#include "console/terminal.h"

namespace kf::posix {

// Set to anything but "" or "0", the game reads no keys from the X server.
constexpr const char* no_x11_keys_variable = "KINGFISHER_NO_X11_KEYS";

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
    // From the environment (DISPLAY, WINDOWID, the switch above); nullptr
    // where the server, the library or the window is missing.
    static std::unique_ptr<X11Keys> from_environment();

    virtual ~X11Keys() = default;

    // The keys down now, when the terminal's window has the focus; nullopt
    // when it has not or that cannot be told.
    virtual std::optional<std::bitset<256>> held() = 0;
};

}  // namespace kf::posix
