#include "backends/win32/console_state.h"

namespace kf::win32 {
namespace {

// The console events arrive on a thread of their own; the lock keeps their
// restore from running into the middle of the game's output.
SRWLOCK writing_lock = SRWLOCK_INIT;
const ConsoleState* to_restore = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
    AcquireSRWLockExclusive(&writing_lock);
    if (to_restore != nullptr) to_restore->restore();
    // The lock stays taken: nothing is written any more. Ctrl+C ends the
    // game with the status it has on POSIX; for the other events the next
    // handler, the system's own, ends the process as it always does.
    if (event == CTRL_C_EVENT) ExitProcess(interrupted_status);
    return FALSE;
}

HANDLE new_screen_buffer() {
    return CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     CONSOLE_TEXTMODE_BUFFER, nullptr);
}

void close(HANDLE& handle) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}

}  // namespace

ConsoleState::ConsoleState(HANDLE input, HANDLE output) : input_(input), output_(output) {
    has_input_mode_ = GetConsoleMode(input, &input_mode_) != 0;
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    has_screen_ = GetConsoleScreenBufferInfo(output, &screen) != 0;
    if (has_screen_) attribute_ = screen.wAttributes;
    has_cursor_ = GetConsoleCursorInfo(output, &cursor_) != 0;
    if (!has_input_mode_ && !has_screen_) return;
    AcquireSRWLockExclusive(&writing_lock);
    to_restore = this;
    ReleaseSRWLockExclusive(&writing_lock);
    SetConsoleCtrlHandler(on_console_event, TRUE);
    if (has_screen_) show_own_screen(screen);
}

void ConsoleState::show_own_screen(const CONSOLE_SCREEN_BUFFER_INFO& player) {
    HANDLE player_screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE game = new_screen_buffer();
    if (player_screen == INVALID_HANDLE_VALUE || game == INVALID_HANDLE_VALUE) {
        close(player_screen);
        close(game);
        return;
    }
    // As large as the player's window, with no scroll-back of its own.
    const COORD size{static_cast<SHORT>(player.srWindow.Right - player.srWindow.Left + 1),
                     static_cast<SHORT>(player.srWindow.Bottom - player.srWindow.Top + 1)};
    SetConsoleScreenBufferSize(game, size);
    SetConsoleTextAttribute(game, attribute_);
    // A Ctrl+C from here on switches back to the player's buffer.
    AcquireSRWLockExclusive(&writing_lock);
    if (SetConsoleActiveScreenBuffer(game)) {
        player_screen_ = player_screen;
        game_screen_ = game;
    } else {
        close(game);
        close(player_screen);
    }
    ReleaseSRWLockExclusive(&writing_lock);
    measuring_screen_ = new_screen_buffer();
}

ConsoleState::~ConsoleState() {
    if (!has_input_mode_ && !has_screen_) return;
    SetConsoleCtrlHandler(on_console_event, FALSE);
    AcquireSRWLockExclusive(&writing_lock);
    restore();
    to_restore = nullptr;
    ReleaseSRWLockExclusive(&writing_lock);
    close(measuring_screen_);
    close(game_screen_);
    close(player_screen_);
}

void ConsoleState::restore() const {
    HANDLE player = output_;
    if (player_screen_ != INVALID_HANDLE_VALUE) {
        SetConsoleActiveScreenBuffer(player_screen_);
        player = player_screen_;
    }
    if (has_screen_) SetConsoleTextAttribute(player, attribute_);
    if (has_cursor_) SetConsoleCursorInfo(player, &cursor_);
    if (has_input_mode_) SetConsoleMode(input_, input_mode_);
}

ConsoleState::Writing::Writing() {
    AcquireSRWLockExclusive(&writing_lock);
}
ConsoleState::Writing::~Writing() {
    ReleaseSRWLockExclusive(&writing_lock);
}

}  // namespace kf::win32
