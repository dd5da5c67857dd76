#include "os/posix/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>
#include <vector>

#include "os/curl_options.h"
#include "os/whole_file.h"

extern char** environ;

namespace kf::posix {
namespace {

// curl gives up by itself at the time limit; the fetch waits this much more
// and then ends it.
constexpr Millis grace{2000};
constexpr int interrupt_status = 130;

// A file descriptor, closed when its owner goes.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

// A program that was started: ended and reaped when its owner goes, on every
// way out, so that no curl outlives the fetch.
class Child {
  public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        reap();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool started() const { return pid_ > 0; }
    // Waits for the program's end: its exit status, -1 when it did not exit.
    int reap() {
        int status = 0;
        pid_t reaped = 0;
        do {
            reaped = ::waitpid(pid_, &status, 0);
        } while (reaped < 0 && errno == EINTR);
        pid_ = -1;
        return reaped > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_;
};

// Starts the program with stdin and stderr on /dev/null and stdout on
// `output`, found on the PATH, with the signals the game ignores back at
// their defaults; -1 when it could not start.
pid_t start(std::vector<std::string> arguments, int output) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ) != 0) {
        child = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

enum class Collected { complete, too_long, timed_out, failed };

// Reads the program's output until it ends, the time runs out or it passes
// the bound, watching the player's input meanwhile.
Collected collect(int output, std::string& body, Clock::time_point deadline,
                  const InputWatch& watch) {
    bool watching = watch.fd >= 0 && watch.look;
    for (;;) {
        const auto left = std::chrono::ceil<Millis>(deadline - Clock::now());
        if (left <= Millis(0)) return Collected::timed_out;
        pollfd ready[2] = {{output, POLLIN, 0}, {watching ? watch.fd : -1, POLLIN, 0}};
        if (::poll(ready, 2, static_cast<int>(left.count())) < 0) {
            if (errno == EINTR) continue;  // a resize: the screen waits for the menu
            return Collected::failed;
        }
        if (ready[1].revents != 0) {
            const InputSeen seen = watch.look();
            if (seen == InputSeen::interrupt) throw GameEnd{interrupt_status};
            if (seen == InputSeen::ended) watching = false;
        }
        if (ready[0].revents == 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Collected::failed;
        if (got == 0) return Collected::complete;
        body.append(buffer, static_cast<std::size_t>(got));
        if (body.size() > Terminal::most_fetched_bytes) {
            body.resize(Terminal::most_fetched_bytes);
            return Collected::too_long;
        }
    }
}

bool fetch_body(const std::string& address, Millis limit, const InputWatch& watch,
                std::string& body) {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    Descriptor from_curl(ends[0]);
    Descriptor to_game(ends[1]);
    ::fcntl(from_curl.get(), F_SETFD, FD_CLOEXEC);
    ::fcntl(to_game.get(), F_SETFD, FD_CLOEXEC);
    Child curl(start(curl_arguments(address, limit), to_game.get()));
    to_game.close();  // curl's end of the pipe is curl's alone: its exit ends the read
    if (!curl.started()) return false;
    const Clock::time_point deadline = Clock::now() + limit + grace;
    if (collect(from_curl.get(), body, deadline, watch) != Collected::complete) return false;
    return curl.reap() == 0;
}

}  // namespace

std::vector<std::string> curl_arguments(const std::string& address, Millis limit) {
    std::vector<std::string> arguments = {"curl"};
    for (std::string& option : curl_options(limit)) arguments.push_back(std::move(option));
    arguments.push_back("--");
    arguments.push_back(address);
    return arguments;
}

bool fetch_with_curl(const std::string& address, const std::string& file, Millis limit,
                     const InputWatch& watch) {
    std::string body;
    const bool fetched = fetch_body(address, limit, watch, body);
    return write_whole_file(file, body) && fetched;
}

void open_with_desktop(const std::string& address) {
#ifdef __APPLE__
    const char* opener = "open";
#else
    const char* opener = "xdg-open";
#endif
    // Fork twice so that the opener is nobody's child to wait for: the game
    // goes on at once and leaves no zombie behind.
    const pid_t middle = fork();
    if (middle < 0) return;
    if (middle == 0) {
        setsid();
        if (fork() == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execlp(opener, opener, address.c_str(), static_cast<char*>(nullptr));
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace kf::posix
