#include "console/win32/win32_terminal.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "console/platform.h"
#include "console/win32/input_wait.h"
#include "console/win32/spawn.h"
#include "console/win32/wide.h"

// windows_api.h comes first: these need its types.
#include <mmsystem.h>
#include <objbase.h>

namespace kf::win32 {
namespace {

constexpr Millis fetch_limit{5000};

// Key waits read events one by one; typed lines are read with echo.
constexpr DWORD line_flags = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;

void write_bytes(HANDLE output, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 16));
        if (!WriteFile(output, bytes.data(), chunk, &written, nullptr) || written == 0) return;
        bytes.remove_prefix(written);
    }
}

}  // namespace

Win32Terminal::Win32Terminal(HANDLE input, HANDLE output)
    : input_(input),
      output_(output),
      window_(GetConsoleWindow()),
      saved_(input, output),
      view_(saved_.screen(), saved_.measuring_screen()),
      keys_(chord_window_setting()) {
    // Neither virtual-terminal input nor line editing: key events come as
    // keys, and Ctrl+C stays the interrupt it is. Changes of the window's
    // size come as events too.
    key_mode_ = (saved_.saved_input_mode() & ~(line_flags | ENABLE_VIRTUAL_TERMINAL_INPUT)) |
                ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
    line_mode_ = key_mode_ | line_flags;
    set_input_mode(key_mode_);
    open_tally();
    // Sleeps end on time to the millisecond, not on the default 15.6 ms tick.
    timeBeginPeriod(1);
    // Opening an address may go through shell extensions that need COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    com_ready_ = SUCCEEDED(com);
}

Win32Terminal::~Win32Terminal() {
    flush();
    if (tally_file_ != INVALID_HANDLE_VALUE) CloseHandle(tally_file_);
    if (com_ready_) CoUninitialize();
    timeEndPeriod(1);
}

void Win32Terminal::set_input_mode(DWORD mode) {
    if (saved_.input_is_console()) SetConsoleMode(input_, mode);
}

void Win32Terminal::flush() {
    if (frame_.empty()) return;
    const std::vector<FrameStep> steps = frame_.take();
    ConsoleState::Writing writing;
    if (saved_.output_is_console()) {
        view_.play(steps);
        report_tally();
        return;
    }
    for (const FrameStep& step : steps) {
        if (step.kind == FrameStep::Kind::text) write_bytes(output_, step.text);
    }
}

// With KF_CONSOLE_TALLY naming a file, the console writes the frames took
// so far stand in it after every frame, for the tests that watch the console
// from outside (however the game ends).
void Win32Terminal::open_tally() {
    const char* file = std::getenv("KF_CONSOLE_TALLY");
    if (file == nullptr || *file == '\0' || !saved_.output_is_console()) return;
    tally_file_ = CreateFileW(widen(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void Win32Terminal::report_tally() const {
    if (tally_file_ == INVALID_HANDLE_VALUE) return;
    const WriteTally& tally = view_.tally();
    std::string line = "frames " + std::to_string(tally.frames) + " writes " +
                       std::to_string(tally.frame_writes) + " most " +
                       std::to_string(tally.most_in_a_frame);
    line.resize(80, ' ');  // each report covers the one before
    line.back() = '\n';
    DWORD written = 0;
    SetFilePointer(tally_file_, 0, nullptr, FILE_BEGIN);
    WriteFile(tally_file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void Win32Terminal::wait_key() {
    flush();
    keys_.end_turn();
    if (saved_.input_is_console()) {
        wait_console_key();
    } else {
        wait_piped_key();
    }
}

// The wait ends at a key-down; keys pressed with it join its turn while the
// chord window is open, and a release closes the window early.
void Win32Terminal::wait_console_key() {
    while (!keys_.take_turn()) read_console_event(std::nullopt);
    while (const auto closes = keys_.chord_open_until(Clock::now())) {
        read_console_event(std::chrono::ceil<Millis>(*closes - Clock::now()));
    }
}

bool Win32Terminal::read_console_event(std::optional<Millis> limit) {
    if (!input_waits(input_, limit)) return false;
    INPUT_RECORD event{};
    DWORD got = 0;
    if (!ReadConsoleInputW(input_, &event, 1, &got)) throw GameEnd{0};
    if (got == 1 && event.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        ConsoleState::Writing writing;
        view_.redraw();
    }
    if (got == 1 && event.EventType == FOCUS_EVENT && !event.Event.FocusEvent.bSetFocus) {
        focus_lost_ = true;
    }
    if (got == 1) feed_console_event(keys_, event, Clock::now());
    return true;
}

void Win32Terminal::read_waiting_events() {
    if (!saved_.input_is_console()) return;
    while (read_console_event(Millis(0))) {
    }
}

// The events that came meanwhile are read now: a screen that polls keys
// reads none itself.
bool Win32Terminal::was_away() {
    read_waiting_events();
    return std::exchange(focus_lost_, false);
}

void Win32Terminal::wait_piped_key() {
    std::optional<char> byte = typed_.byte();
    while (!byte && !typed_.exhausted()) {
        read_more();
        byte = typed_.byte();
    }
    if (!byte) throw GameEnd{0};
    piped_key_ = keys_for_byte(*byte);
}

namespace {

bool down_now(int virtual_key) {
    return (static_cast<unsigned short>(GetAsyncKeyState(virtual_key)) & 0x8000U) != 0;
}

}  // namespace

// The live keyboard state knows keys held since before the game started; the
// console's key events tell the rest, a tap between two looks included.
bool Win32Terminal::key_down(int virtual_key) {
    read_waiting_events();
    if (down_now(virtual_key) || keys_.is_down(virtual_key)) return true;
    if (saved_.input_is_console() || piped_key_.key == 0) return false;
    return virtual_key == piped_key_.key || (piped_key_.ctrl && virtual_key == vk::control);
}

// The key events the console holds are read first, so that they are
// forgotten too; the keys held now end no wait until they are let go. Input
// that is no console is a script of keys, none of them made while the game
// polled: it stays.
void Win32Terminal::forget_presses() {
    if (!saved_.input_is_console()) return;
    read_waiting_events();
    std::bitset<256> held;
    for (int code = 1; code < 256; ++code) held[static_cast<std::size_t>(code)] = down_now(code);
    keys_.forget_presses(held);
}

void Win32Terminal::sleep_until(Clock::time_point deadline) {
    flush();
    keys_.end_turn();
    for (Clock::time_point at = Clock::now(); at < deadline; at = Clock::now()) {
        const auto left = std::chrono::ceil<Millis>(deadline - at).count();
        Sleep(static_cast<DWORD>(std::min<long long>(left, INFINITE - 1)));
    }
}

void Win32Terminal::read_more() {
    if (saved_.input_is_console()) {
        wchar_t units[512];
        DWORD got = 0;
        if (!ReadConsoleW(input_, units, 512, &got, nullptr) || got == 0) {
            typed_.end();
            return;
        }
        typed_.feed(narrow(std::wstring_view(units, got)));
        return;
    }
    char bytes[4096];
    DWORD got = 0;
    if (!ReadFile(input_, bytes, sizeof bytes, &got, nullptr) || got == 0) {
        typed_.end();
        return;
    }
    typed_.feed(std::string_view(bytes, got));
}

std::optional<std::string> Win32Terminal::read_line() {
    flush();
    set_input_mode(line_mode_);
    std::optional<std::string> line = typed_.line();
    while (!line && !typed_.exhausted()) {
        read_more();
        line = typed_.line();
    }
    set_input_mode(key_mode_);
    // The console echoed the line where the game's frame stands.
    if (line && saved_.output_is_console()) view_.echoed(*line + "\n");
    return line;
}

void Win32Terminal::message_box(std::string_view text, std::string_view caption) {
    flush();
    MessageBoxW(window_, widen(text).c_str(), widen(caption).c_str(), MB_ICONERROR | MB_OK);
}

void Win32Terminal::open_address(const std::string& address) {
    flush();
    open_with_shell(address);
    view_.screen_unknown();  // the opener may write to the console
}

bool Win32Terminal::fetch(const std::string& address, const std::string& file) {
    flush();
    const bool fetched = fetch_with_curl(address, file, fetch_limit);
    view_.screen_unknown();  // so may the fetcher
    return fetched;
}

}  // namespace kf::win32

namespace kf {

std::unique_ptr<Terminal> open_platform_terminal() {
    return std::make_unique<win32::Win32Terminal>(GetStdHandle(STD_INPUT_HANDLE),
                                                  GetStdHandle(STD_OUTPUT_HANDLE));
}

}  // namespace kf
