// Outside programs the Windows backend starts: always by an argument list,
// never through a command interpreter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/terminal.h"

namespace kf::win32 {

// Runs the program (arguments[0], by its path: no folder is searched) with
// its standard output in the file, which is made empty first, and its
// standard input and error on the null device; it inherits those three
// handles and no other. Waits at most the time limit, then ends the
// program. The exit code, or nullopt when it could not run or was ended for
// taking too long.
std::optional<unsigned long> run_to_file(const std::vector<std::wstring>& arguments,
                                         const std::string& file, Millis limit);

// curl's arguments: the program's path, the options every backend gives
// it, the address.
std::vector<std::wstring> curl_arguments(const std::wstring& curl, const std::string& address,
                                         Millis limit);

// Fetches the address with the system's curl.exe and writes what it sent,
// at most Terminal::most_fetched_bytes, as the whole new file, also when the
// fetch failed. False on any failure, a longer body included.
bool fetch_with_curl(const std::string& address, const std::string& file, Millis limit);

// Opens the address as the desktop opens it, without waiting.
void open_with_shell(const std::string& address);

}  // namespace kf::win32
