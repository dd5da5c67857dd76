/*
 * Builds addresses on the update site and checks its feed for news. A base chosen with set_site
 * takes precedence over the built-in one, and an empty base means there is no site, so nothing is
 * fetched.
 */
#include "shell/feed.h"

#include <fstream>
#include <utility>

#include "kf_site_base.h"

namespace kf {

namespace {

std::optional<std::string>& chosen_site() {
    static std::optional<std::string> site;
    return site;
}

}  // namespace

void set_site(std::optional<std::string> chosen) {
    chosen_site() = std::move(chosen);
}

std::string site_base() {
    return chosen_site().value_or(KF_SITE_BASE);
}

bool has_site() {
    return !site_base().empty();
}

std::string site_address(std::string_view path) {
    return site_base() += path;
}

std::string_view first_line(std::string_view text) {
    // Without a line break, find gives npos and substr keeps the whole text; "3\r\nnews" yields
    // "3".
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string first_line_of(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string start(most_line_bytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    // Cut to the bytes really read: an unreadable file gives an empty line, which announces
    // nothing.
    start.resize(static_cast<std::size_t>(in.gcount()));
    return std::string(first_line(start));
}

bool feed_announces_update(Terminal& console) {
    // A fetch that timed out may have left half a body behind: only a
    // complete answer counts.
    if (!has_site() || !console.fetch(site_address(feed_path), feed_file)) return false;
    return first_line_of(feed_file) == "3";
}

}  // namespace kf
