#include "backends/posix/modes.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace kf::posix::modes {
namespace {

// Fixed storage, so that a signal handler reads it without allocating.
struct Entry {
    static constexpr std::size_t most_bytes = 32;
    char apply[most_bytes];
    std::size_t apply_length;
    char undo[most_bytes];
    std::size_t undo_length;
    bool has_apply_modes;
    termios apply_modes;
    bool has_undo_modes;
    termios undo_modes;
    bool undo_discards_input;
    bool undo_fences_input;
};

constexpr std::size_t most_entries = 16;
std::array<Entry, most_entries> entries;
volatile sig_atomic_t depth = 0;
volatile sig_atomic_t applied = 1;  // 0 while suspended: the changes are taken back
volatile sig_atomic_t redraw = 0;
volatile sig_atomic_t writing_frame = 0;
volatile sig_atomic_t resumed = 0;
int input_fd = -1;
int output_fd = -1;

void write_bytes(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(output_fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // the terminal is gone: nothing more to do
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

void set_modes(const termios& wanted, bool discard_input) {
    tcsetattr(input_fd, discard_input ? TCSAFLUSH : TCSANOW, &wanted);
}

void apply_entry(const Entry& entry) {
    write_bytes(entry.apply, entry.apply_length);
    if (entry.has_apply_modes) set_modes(entry.apply_modes, false);
}

long milliseconds_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Asks for the device attributes and drops the input before their answer,
// for at most `fence_limit`. Read a byte at a time, so that what the
// player types after the answer stays for its reader.
void fence_input() {
    constexpr char request[] = "\x1b[c";
    write_bytes(request, sizeof request - 1);
    const long deadline = milliseconds_now() + static_cast<long>(fence_limit.count());
    AttributesAnswerScan scan;
    for (long left = static_cast<long>(fence_limit.count()); left > 0;
         left = deadline - milliseconds_now()) {
        pollfd watched{input_fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        char byte = 0;
        const ssize_t got = ::read(input_fd, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || scan.take(byte)) return;
    }
}

// `leaving`: the whole stack is undone (the game ends or stops), so that
// what the terminal still sends would go to the shell.
void undo_entry(const Entry& entry, bool leaving) {
    write_bytes(entry.undo, entry.undo_length);
    if (leaving && entry.undo_fences_input) fence_input();
    if (entry.has_undo_modes) set_modes(entry.undo_modes, entry.undo_discards_input);
}

void undo_everything() {
    if (!applied) return;
    if (writing_frame) {
        // CAN ends a sequence the signal cut short, then the marks end.
        constexpr char end_marks[] = "\x18\x1b[?2026l";
        write_bytes(end_marks, sizeof end_marks - 1);
        writing_frame = 0;
    }
    for (sig_atomic_t at = depth; at > 0; --at)
        undo_entry(entries[static_cast<std::size_t>(at - 1)], true);
    applied = 0;
}

void redo_everything() {
    if (applied) return;
    for (sig_atomic_t at = 0; at < depth; ++at) apply_entry(entries[static_cast<std::size_t>(at)]);
    applied = 1;
}

// Blocks the handled signals while the stack changes under normal code.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t before_;
};

void handle(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal_number, &action, nullptr);
}

void raise_unblocked(int signal_number) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
}

void on_fatal_signal(int signal_number) {
    const int saved_errno = errno;
    undo_everything();
    handle(signal_number, SIG_DFL, 0);
    raise_unblocked(signal_number);
    errno = saved_errno;
}

void on_resume(int) {
    const int saved_errno = errno;
    redo_everything();
    redraw = 1;
    resumed = 1;
    errno = saved_errno;
}

void on_suspend(int signal_number) {
    const int saved_errno = errno;
    undo_everything();
    handle(signal_number, SIG_DFL, 0);
    raise_unblocked(signal_number);  // stops here; SIGCONT sets things up again
    handle(signal_number, on_suspend, 0);
    // No stop happened (the process group is orphaned: nobody could resume
    // it, so the system discards the stop): the game goes on, as it was.
    if (!applied) {
        redo_everything();
        redraw = 1;
    }
    errno = saved_errno;
}

void on_resize(int) {
    redraw = 1;
}

// Reads and lowers a flag that a handler raises.
bool take(volatile sig_atomic_t& flag) {
    SignalsHeld held;
    if (!flag) return false;
    flag = 0;
    return true;
}

Entry entry_of(const Change& change) {
    Entry entry{};
    entry.apply_length = std::min(change.apply_bytes.size(), Entry::most_bytes);
    std::copy_n(change.apply_bytes.begin(), entry.apply_length, entry.apply);
    entry.undo_length = std::min(change.undo_bytes.size(), Entry::most_bytes);
    std::copy_n(change.undo_bytes.begin(), entry.undo_length, entry.undo);
    entry.has_apply_modes = change.apply_modes != nullptr;
    if (change.apply_modes) entry.apply_modes = *change.apply_modes;
    entry.has_undo_modes = change.undo_modes != nullptr;
    if (change.undo_modes) entry.undo_modes = *change.undo_modes;
    entry.undo_discards_input = change.undo_discards_input;
    entry.undo_fences_input = change.undo_fences_input;
    return entry;
}

}  // namespace

bool AttributesAnswerScan::take(char byte) {
    const State was = state_;
    state_ = State::outside;
    if (was == State::escape && byte == '[') {
        state_ = State::introducer;
    } else if (was == State::introducer && byte == '?') {
        state_ = State::parameters;
    } else if (was == State::parameters && ((byte >= '0' && byte <= '9') || byte == ';')) {
        state_ = State::parameters;
    } else if (was == State::parameters && byte == 'c') {
        return true;
    } else if (byte == '\x1b') {
        state_ = State::escape;  // a sequence begins, or begins again
    }
    return false;
}

void start(int input, int output) {
    input_fd = input;
    output_fd = output;
    // SIGPIPE: the output was a pipe that closed, the terminal is still ours.
    for (int fatal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        handle(fatal, on_fatal_signal, 0);
    }
    // Past a file-size limit a write fails, and the failed save says so.
    handle(SIGXFSZ, SIG_IGN, 0);
    handle(SIGTSTP, on_suspend, 0);
    // No SA_RESTART: a wait for input wakes up to draw the screen again.
    handle(SIGCONT, on_resume, 0);
    handle(SIGWINCH, on_resize, 0);
}

void push(const Change& change) {
    SignalsHeld held;
    if (depth >= static_cast<sig_atomic_t>(most_entries)) return;
    Entry& entry = entries[static_cast<std::size_t>(depth)];
    entry = entry_of(change);
    if (applied) apply_entry(entry);
    depth = depth + 1;
}

void pop() {
    SignalsHeld held;
    if (depth == 0) return;
    depth = depth - 1;
    if (applied) undo_entry(entries[static_cast<std::size_t>(depth)], false);
}

void undo_all() {
    SignalsHeld held;
    undo_everything();
    depth = 0;
    applied = 1;
}

volatile sig_atomic_t* frame_in_marks() {
    return &writing_frame;
}

bool take_redraw_request() {
    return take(redraw);
}

bool take_resumed() {
    return take(resumed);
}

}  // namespace kf::posix::modes
