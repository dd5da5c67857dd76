// Outside programs the POSIX terminal starts, always with an argument list,
// never through a command interpreter.
#pragma once

#include <string>

#include "console/terminal.h"

namespace kf::posix {

// Runs curl on the address with its standard output in the file (made empty
// first), waiting at most the time limit. False on any failure.
bool fetch_with_curl(const std::string& address, const std::string& file, Millis limit);

// Starts the desktop's opener on the address and returns without waiting.
void open_with_desktop(const std::string& address);

}  // namespace kf::posix
