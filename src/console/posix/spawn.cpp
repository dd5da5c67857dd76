#include "console/posix/spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace kf::posix {
namespace {

// Runs the program with stdin and stderr on /dev/null and stdout on the
// given file; returns its exit status, or -1 when it could not run.
int run_and_wait(std::vector<std::string> arguments, const char* stdout_file) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdout_file,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool fetch_with_curl(const std::string& address, const std::string& file, Millis limit) {
    // The file is emptied even when curl cannot run, so that a feed of an
    // earlier run is never taken for today's.
    const int emptied = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (emptied >= 0) ::close(emptied);
    const double seconds = static_cast<double>(limit.count()) / 1000.0;
    return run_and_wait({"curl", "--silent", "--fail", "--proto", "=http,https", "--max-time",
                         std::to_string(seconds), "--", address},
                        file.c_str()) == 0;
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
