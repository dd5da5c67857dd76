// What the game changes on the console, saved when it starts and put back
// on every way out (the normal end, Ctrl+C, Ctrl+Break, closing the window,
// logging off): the input mode, the text attribute and the cursor, and the
// screen buffer shown. The game draws on a screen buffer of its own, so the
// player's lines and scroll-back come back as they were when it ends.
#pragma once

#include "os/win32/windows_api.h"

namespace kf::win32 {

// The status the game ends with when Ctrl+C ends it, as on POSIX (128 + 2).
constexpr UINT interrupted_status = 130;

class ConsoleState {
  public:
    // Saves what there is to save and shows the game's own screen buffer;
    // handles that are no console save nothing and change nothing.
    ConsoleState(HANDLE input, HANDLE output);
    // Puts it back.
    ~ConsoleState();
    ConsoleState(const ConsoleState&) = delete;
    ConsoleState& operator=(const ConsoleState&) = delete;

    bool input_is_console() const { return has_input_mode_; }
    bool output_is_console() const { return has_screen_; }
    DWORD saved_input_mode() const { return input_mode_; }

    // The buffer the game draws on: its own, or the output it was given
    // where no buffer of its own could be made.
    HANDLE screen() const { return game_screen_ != INVALID_HANDLE_VALUE ? game_screen_ : output_; }
    // A buffer that is never shown, for measuring how the console lays out
    // text; INVALID_HANDLE_VALUE when there is none.
    HANDLE measuring_screen() const { return measuring_screen_; }

    // Held while output goes to the console. A Ctrl+C that comes meanwhile
    // restores the console after the output is done, and once it has,
    // nothing more is written while the process ends.
    class Writing {
      public:
        Writing();
        ~Writing();
        Writing(const Writing&) = delete;
        Writing& operator=(const Writing&) = delete;
    };

    void restore() const;

  private:
    void show_own_screen(const CONSOLE_SCREEN_BUFFER_INFO& player);

    HANDLE input_;
    HANDLE output_;
    bool has_input_mode_ = false;
    DWORD input_mode_ = 0;
    bool has_screen_ = false;
    WORD attribute_ = 0x7;
    bool has_cursor_ = false;
    CONSOLE_CURSOR_INFO cursor_{};
    // The player's buffer, opened before the switch: on some consoles the
    // standard output handle follows the active buffer, and switching to
    // it would switch to the game's own.
    HANDLE player_screen_ = INVALID_HANDLE_VALUE;
    HANDLE game_screen_ = INVALID_HANDLE_VALUE;
    HANDLE measuring_screen_ = INVALID_HANDLE_VALUE;
};

}  // namespace kf::win32
