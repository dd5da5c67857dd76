// Every change the game makes to the terminal, kept with its undo on one
// stack. The stack is undone on every way out: the terminal's destructor,
// and the signal handlers (interrupt, termination, hang-up, a closed output
// pipe: undo, then die by the signal; suspend: undo, stop, and set
// everything up again on resume, or at once when the stop did not happen).
// Signal handlers only write bytes, set terminal modes and set flags.
#pragma once

#include <signal.h>
#include <termios.h>

#include <chrono>
#include <string_view>

namespace kf::posix::modes {

// A change to the terminal: bytes to write and/or modes to set, and the
// bytes and modes that take it back. Bytes are short escape sequences.
struct Change {
    std::string_view apply_bytes;
    std::string_view undo_bytes;
    const termios* apply_modes = nullptr;
    const termios* undo_modes = nullptr;
    // Input not read yet is thrown away when the modes are taken back: on
    // the way out, so that key events meant for the game never reach the shell.
    bool undo_discards_input = false;
    // When the whole stack is undone, the device attributes are asked for
    // after the undo bytes, and what the terminal sends before their answer
    // is read and dropped: input the terminal encoded before it took the
    // undo in (key releases after a quick Ctrl+C) never reaches the shell.
    // A single pop (while a line is typed) keeps its input.
    bool undo_fences_input = false;

    static Change of_bytes(std::string_view apply, std::string_view undo) {
        return {apply, undo, nullptr, nullptr, false, false};
    }
    static Change of_fenced_bytes(std::string_view apply, std::string_view undo) {
        return {apply, undo, nullptr, nullptr, false, true};
    }
    static Change of_modes(const termios* apply, const termios* undo, bool undo_discards_input) {
        return {{}, {}, apply, undo, undo_discards_input, false};
    }
};

// Finds the end of a device attributes answer ("ESC [ ? params c") in
// input read byte by byte. Keeps no more than a state, so that a signal
// handler can use it.
class AttributesAnswerScan {
  public:
    // True at the answer's last byte.
    bool take(char byte);

  private:
    enum class State { outside, escape, introducer, parameters };
    State state_ = State::outside;
};

// The fence's wait for a terminal that does not answer: short, as it is paid
// on the way out.
constexpr std::chrono::milliseconds fence_limit{500};

// Where the changes go: modes are set on `input`, bytes written to `output`.
// Installs the signal handlers, and ignores SIGXFSZ: past a file-size limit
// a write fails instead of killing the game.
void start(int input, int output);

// Makes the change and puts it on the stack.
void push(const Change& change);
// Takes back the newest change.
void pop();
// Takes back every change, newest first, and empties the stack.
void undo_all();

// True once after a resize or a resume: the screen must be drawn whole.
bool take_redraw_request();
// True once after a resume: the game stood still for as long as it was
// stopped, and the player was elsewhere.
bool take_resumed();

// Set while a frame in the synchronized-output marks is being written: a way
// out that cuts the write short ends the marks, and only then.
volatile sig_atomic_t* frame_in_marks();

}  // namespace kf::posix::modes
