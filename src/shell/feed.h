// The game's website: the update feed and the download page lie under its
// base address, a setting of the build (KF_SITE_BASE).
#pragma once

#include <string>
#include <string_view>

#include "console/terminal.h"

namespace kf {

inline constexpr const char* feed_path = "/jvq/data.txt";
inline constexpr const char* download_path = "/jvq/down.html";
inline constexpr const char* feed_file = "data.txt";

// The base address followed by the path.
std::string site_address(std::string_view path);

// The first line of a text file without its line end (LF or CR LF); empty
// when the file is missing or holds nothing.
std::string first_line_of(const std::string& file);

// Fetches the feed into data.txt and tells whether it announces a newer
// version: its first line is exactly "3". A failed fetch announces nothing,
// whatever it left in the file.
bool feed_announces_update(Terminal& console);

}  // namespace kf
