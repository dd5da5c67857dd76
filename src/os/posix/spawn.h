// Outside programs the POSIX terminal starts, always with an argument list,
// never through a command interpreter.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/terminal.h"

namespace kf::posix {

// What the player's input held when the fetch looked at it.
enum class InputSeen { nothing, interrupt, ended };

// The input a fetch watches while curl runs, so that Ctrl+C ends it at once:
// when `fd` is readable, `look` reads it and tells what came.
struct InputWatch {
    int fd = -1;
    std::function<InputSeen()> look;
};

// curl's arguments: the program, the options every backend gives it, the
// address.
std::vector<std::string> curl_arguments(const std::string& address, Millis limit);

// Runs curl on the address and writes what it sent, at most
// Terminal::most_fetched_bytes, as the whole new file (never through a link
// at its name), also when the fetch failed: a feed of an earlier run is never
// taken for today's. Waits at most the time limit and a little more. False
// on any failure, a longer body included. An interrupt seen on the watched
// input ends curl and throws GameEnd with the interrupt's status.
bool fetch_with_curl(const std::string& address, const std::string& file, Millis limit,
                     const InputWatch& watch = {});

// Starts the desktop's opener on the address and returns without waiting.
void open_with_desktop(const std::string& address);

}  // namespace kf::posix
