// The game's website: the update feed and the download page lie under its
// base address, a setting of the build (KF_SITE_BASE).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal.h"

namespace kf {

inline constexpr const char* feed_path = "/jvq/data.txt";
inline constexpr const char* download_path = "/jvq/down.html";
inline constexpr const char* feed_file = "data.txt";

// The website chosen at start-up (Settings::site, KINGFISHER_SITE): "" for
// none; nullopt keeps the build's own, KF_SITE_BASE.
void set_site(std::optional<std::string> chosen);

// The website's base address: the one chosen when there is one, else the
// build's KF_SITE_BASE.
std::string site_base();

// Whether the game has a website at all. Without one it fetches no feed and
// opens no download page: it never touches the network. (A base of "."
// in the page names the folder the page lies in: the addresses are then
// relative to the page.)
bool has_site();

// The base address followed by the path.
std::string site_address(std::string_view path);

// Only this much of a file is read for its first line: the line that
// counts is one character long, and a file may be as big as a disk.
inline constexpr std::size_t most_line_bytes = 4096;

// The first line of a text without its line end (LF or CR LF).
std::string_view first_line(std::string_view text);

// The first line of a text file as `first_line` finds it in the file's first
// `most_line_bytes`; empty when the file is missing or holds nothing.
std::string first_line_of(const std::string& file);

// Fetches the feed into data.txt and tells whether it announces a newer
// version: its first line is exactly "3". A failed fetch announces nothing,
// whatever it left in the file. Without a website nothing is fetched.
bool feed_announces_update(Terminal& console);

}  // namespace kf
