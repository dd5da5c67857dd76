#include "console/win32/console_state.h"

namespace kf::win32 {
namespace {

// The console events arrive on a thread of their own; the lock keeps their
// restore from running into the middle of the game's output.
SRWLOCK writing_lock = SRWLOCK_INIT;
const ConsoleState* to_restore = nullptr;

BOOL WINAPI on_console_event(DWORD) {
    AcquireSRWLockExclusive(&writing_lock);
    if (to_restore != nullptr) to_restore->restore();
    // The lock stays taken, and the next handler, the system's own, ends the
    // process as it always does for this event.
    return FALSE;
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
}

ConsoleState::~ConsoleState() {
    if (!has_input_mode_ && !has_screen_) return;
    SetConsoleCtrlHandler(on_console_event, FALSE);
    AcquireSRWLockExclusive(&writing_lock);
    restore();
    to_restore = nullptr;
    ReleaseSRWLockExclusive(&writing_lock);
}

void ConsoleState::restore() const {
    if (has_screen_) SetConsoleTextAttribute(output_, attribute_);
    if (has_cursor_) SetConsoleCursorInfo(output_, &cursor_);
    if (has_input_mode_) SetConsoleMode(input_, input_mode_);
}

ConsoleState::Writing::Writing() {
    AcquireSRWLockExclusive(&writing_lock);
}
ConsoleState::Writing::~Writing() {
    ReleaseSRWLockExclusive(&writing_lock);
}

}  // namespace kf::win32
