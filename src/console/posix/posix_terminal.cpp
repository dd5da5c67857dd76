// First cut of the POSIX terminal: ANSI colours, one byte per key press and
// the last press counting as held. The full backend replaces it.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "console/platform.h"
#include "console/posix/spawn.h"

namespace kf {
namespace {

class PosixTerminal : public Terminal {
public:
    PosixTerminal() { have_modes_ = tcgetattr(STDIN_FILENO, &saved_) == 0; }
    ~PosixTerminal() override {
        write("\x1b[0m\x1b[?25h");
        flush();
        if (have_modes_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }

    void set_attribute(Attr attribute) override {
        const int ansi = ((attribute & 1) << 2) | (attribute & 2) | ((attribute & 4) >> 2);
        write("\x1b[" + std::to_string(((attribute & 8) ? 90 : 30) + ansi) + "m");
    }
    void write(std::string_view text) override { frame_.append(text); }
    void clear() override { write("\x1b[2J\x1b[H"); }
    void show_cursor(bool visible) override { write(visible ? "\x1b[?25h" : "\x1b[?25l"); }
    void wait_key() override {
        flush();
        termios raw = saved_;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        if (have_modes_) tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        unsigned char byte = 0;
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (have_modes_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
        if (got <= 0) throw GameEnd{0};
        last_ = byte;
    }
    bool key_down(int virtual_key) override {
        return last_ >= 'a' && last_ <= 'z' ? virtual_key == last_ - 32 : virtual_key == last_;
    }
    Clock::time_point now() override { return Clock::now(); }
    void sleep_until(Clock::time_point deadline) override {
        flush();
        std::this_thread::sleep_until(deadline);
    }
    std::optional<std::string> read_line() override {
        flush();
        std::string line;
        unsigned char byte = 0;
        while (::read(STDIN_FILENO, &byte, 1) == 1) {
            if (byte == '\n') return line;
            line += static_cast<char>(byte);
        }
        if (line.empty()) return std::nullopt;
        return line;
    }
    void message_box(std::string_view text, std::string_view caption) override {
        write(std::string(caption) + ": " + std::string(text) + "\n");
        wait_key();
    }
    void open_address(const std::string& address) override { posix::open_with_desktop(address); }
    bool fetch(const std::string& address, const std::string& file) override {
        flush();
        return posix::fetch_with_curl(address, file, Millis(5000));
    }

private:
    void flush() {
        if (frame_.empty()) return;
        std::fwrite(frame_.data(), 1, frame_.size(), stdout);
        std::fflush(stdout);
        frame_.clear();
    }

    termios saved_{};
    bool have_modes_ = false;
    std::string frame_;
    int last_ = 0;
};

}  // namespace

std::unique_ptr<Terminal> open_platform_terminal() { return std::make_unique<PosixTerminal>(); }

}  // namespace kf
