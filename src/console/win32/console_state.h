// What the game changes on the console (the text attribute, the cursor and
// the input mode), saved when it starts and put back on every way out: the
// normal end, Ctrl+C, Ctrl+Break, closing the window, logging off.
#pragma once

#include "console/win32/windows_api.h"

namespace kf::win32 {

class ConsoleState {
  public:
    // Saves what there is to save; handles that are no console save nothing.
    ConsoleState(HANDLE input, HANDLE output);
    // Puts it back.
    ~ConsoleState();
    ConsoleState(const ConsoleState&) = delete;
    ConsoleState& operator=(const ConsoleState&) = delete;

    bool input_is_console() const { return has_input_mode_; }
    bool output_is_console() const { return has_screen_; }
    DWORD saved_input_mode() const { return input_mode_; }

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
    HANDLE input_;
    HANDLE output_;
    bool has_input_mode_ = false;
    DWORD input_mode_ = 0;
    bool has_screen_ = false;
    WORD attribute_ = 0x7;
    bool has_cursor_ = false;
    CONSOLE_CURSOR_INFO cursor_{};
};

}  // namespace kf::win32
