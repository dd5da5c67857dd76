// The Windows console terminal: frames drawn as the console's own cells on a
// screen buffer of the game's, text as UTF-16 (right on any code page), keys
// from the console input and the live keyboard state. When standard output or input
// is redirected, text goes out as UTF-8 bytes and comes in as bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/win32/console_state.h"
#include "backends/win32/console_view.h"
#include "backends/win32/frame.h"
#include "backends/win32/keys.h"
#include "backends/win32/line_reader.h"
#include "console/settings.h"
#include "console/terminal.h"
#include "keys/pumped_terminal.h"
#include "os/win32/windows_api.h"

namespace kf::win32 {

class Win32Terminal : public keys::PumpedTerminal {
  public:
    Win32Terminal(HANDLE input, HANDLE output, const Settings& settings = {});
    ~Win32Terminal() override;
    Win32Terminal(const Win32Terminal&) = delete;
    Win32Terminal& operator=(const Win32Terminal&) = delete;

    void set_attribute(Attr attribute) override { frame_.attribute(attribute); }
    void write(std::string_view text) override { frame_.text(text); }
    void clear() override { frame_.clear(); }
    void show_cursor(bool visible) override { frame_.cursor(visible); }
    // The console's key events tell every release; input that is no console
    // is the characters of a script.
    Clock::time_point now() override { return Clock::now(); }
    // The console tells when its window loses the focus.
    bool was_away() override;
    std::optional<std::string> read_line() override;
    void message_box(std::string_view text, std::string_view caption) override;
    void open_address(const std::string& address) override;
    bool fetch(const std::string& address, const std::string& file) override;

  private:
    void flush() override;
    void open_tally(const std::string& file);
    void report_tally() const;
    // The keys' source.
    bool read(std::optional<Clock::time_point> until, keys::Waiting why,
              std::vector<keys::Stamped>& keys) override;
    keys::Sampled sample() override;
    bool read_console_events(std::optional<Clock::time_point> until,
                             std::vector<keys::Stamped>& keys);
    bool read_piped_key(std::optional<Clock::time_point> until, std::vector<keys::Stamped>& keys);
    void read_more();  // feeds the line reader, or ends it
    void set_input_mode(DWORD mode);

    HANDLE input_;
    HANDLE output_;
    HWND window_;
    ConsoleState saved_;
    DWORD key_mode_ = 0;
    DWORD line_mode_ = 0;
    Frame frame_;
    ConsoleView view_;
    LineReader typed_;
    bool focus_lost_ = false;  // since was_away last asked
    bool com_ready_ = false;
    HANDLE tally_file_ = INVALID_HANDLE_VALUE;
};

}  // namespace kf::win32
