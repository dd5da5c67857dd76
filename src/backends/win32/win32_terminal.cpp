#include "backends/win32/win32_terminal.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <span>
#include <utility>

#include "backends/win32/input_wait.h"
#include "console/platform.h"
#include "os/win32/spawn.h"
#include "os/win32/wide.h"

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

Win32Terminal::Win32Terminal(HANDLE input, HANDLE output, const Settings& settings)
    : input_(input),
      output_(output),
      window_(GetConsoleWindow()),
      saved_(input, output),
      view_(saved_.screen(), saved_.measuring_screen()) {
    keyboard_ = keys::Keyboard(
        saved_.input_is_console() ? keys::Reports::releases : keys::Reports::characters,
        keys::chord_window_from(settings.chord_ms.c_str()));
    // Neither virtual-terminal input nor line editing: key events come as
    // keys, and Ctrl+C stays the interrupt it is. Changes of the window's
    // size come as events too.
    key_mode_ = (saved_.saved_input_mode() & ~(line_flags | ENABLE_VIRTUAL_TERMINAL_INPUT)) |
                ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
    line_mode_ = key_mode_ | line_flags;
    set_input_mode(key_mode_);
    open_tally(settings.test_hooks.console_tally);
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

// With the test hook naming a file (KINGFISHER_TEST_CONSOLE_TALLY), the
// console writes the frames took so far stand in it after every frame, for
// the tests that watch the console from outside (however the game ends).
void Win32Terminal::open_tally(const std::string& file) {
    if (file.empty() || !saved_.output_is_console()) return;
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

bool Win32Terminal::read(std::optional<Clock::time_point> until, keys::Waiting,
                         std::vector<keys::Stamped>& keys) {
    if (saved_.input_is_console()) return read_console_events(until, keys);
    return read_piped_key(until, keys);
}

namespace {

// The keys the game tests: the live state of these is asked at each look.
constexpr std::array tested_keys = [] {
    std::array<int, 26 + 10 + 10 + 1> codes{};
    std::size_t at = 0;
    for (int letter = 'A'; letter <= 'Z'; ++letter) codes[at++] = letter;
    for (int digit = 0; digit < 10; ++digit) codes[at++] = vk::digit(digit);
    for (int digit = 0; digit < 10; ++digit) codes[at++] = vk::numpad0 + digit;
    codes[at] = vk::control;
    return codes;
}();

bool down_now(int virtual_key) {
    return (static_cast<unsigned short>(GetAsyncKeyState(virtual_key)) & 0x8000U) != 0;
}

// The time left until `until`, in whole milliseconds rounded up; none
// without a time.
std::optional<Millis> left_until(std::optional<Clock::time_point> until) {
    if (!until) return std::nullopt;
    return std::clamp(std::chrono::ceil<Millis>(*until - Clock::now()), Millis(0),
                      Millis(INFINITE - 1));
}

}  // namespace

// The live keyboard state knows keys held since before the game started; the
// console's key events tell the rest, a tap between two looks included.
keys::Sampled Win32Terminal::sample() {
    if (!saved_.input_is_console()) return {};
    keys::KeySet down;
    for (int code : tested_keys) down[static_cast<std::size_t>(code)] = down_now(code);
    return {keys::Sampled::Kind::extra, down};
}

// The console's input events, a bounded few at a time, once one has come
// or the time is up.
bool Win32Terminal::read_console_events(std::optional<Clock::time_point> until,
                                        std::vector<keys::Stamped>& keys) {
    if (!input_waits(input_, left_until(until))) return true;
    INPUT_RECORD events[64];
    DWORD got = 0;
    if (!ReadConsoleInputW(input_, events, 64, &got)) throw GameEnd{0};
    const Clock::time_point now = Clock::now();
    for (const INPUT_RECORD& event : std::span(events, got)) {
        if (event.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            ConsoleState::Writing writing;
            view_.redraw();
        }
        if (event.EventType == FOCUS_EVENT && !event.Event.FocusEvent.bSetFocus) {
            focus_lost_ = true;
        }
        if (const std::optional<KeyEvent> key = key_event_of(event)) keys.push_back({*key, now});
    }
    return true;
}

// Input that is no console is a script of keys: a key wait takes its next
// byte; a look or a sleep reads none of it, as none was typed meanwhile.
bool Win32Terminal::read_piped_key(std::optional<Clock::time_point> until,
                                   std::vector<keys::Stamped>& keys) {
    if (until) {
        Sleep(static_cast<DWORD>(left_until(until)->count()));
        return !typed_.exhausted();
    }
    std::optional<char> byte = typed_.byte();
    while (!byte && !typed_.exhausted()) {
        read_more();
        byte = typed_.byte();
    }
    if (!byte) return false;
    keys.push_back({character_of_byte(*byte), Clock::now()});
    return true;
}

// The events that came meanwhile are read now: a screen that polls keys
// reads none itself.
bool Win32Terminal::was_away() {
    pump_.look();
    return std::exchange(focus_lost_, false);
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

std::unique_ptr<Terminal> open_platform_terminal(const Settings& settings) {
    return std::make_unique<win32::Win32Terminal>(GetStdHandle(STD_INPUT_HANDLE),
                                                  GetStdHandle(STD_OUTPUT_HANDLE), settings);
}

}  // namespace kf
