// The platform's half of writing a file whole: a temporary file of a new
// name beside the target, written, flushed and renamed over it. Each
// platform defines write_through_temporary once, in src/os/posix or
// src/os/win32; the names and the cleanup are shared (whole_file.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kf {

// The target's folder ("." for a bare name).
std::filesystem::path folder_of(const std::filesystem::path& target);

// A name no other write, of this game or of another one running beside it,
// has taken: the random part differs between processes, the count within one.
std::string unique_name(const std::filesystem::path& target);

// Writes the bytes to a new temporary file and renames it over the target;
// false, with no temporary file left, when any step fails.
bool write_through_temporary(const std::filesystem::path& target, std::string_view bytes);

}  // namespace kf
