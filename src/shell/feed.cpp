#include "shell/feed.h"

#include <fstream>

namespace kf {

std::string site_address(std::string_view path) {
    return std::string(KF_SITE_BASE) += path;
}

std::string first_line_of(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool feed_announces_update(Terminal& console) {
    // A fetch that timed out may have left half a body behind: only a
    // complete answer counts.
    if (!console.fetch(site_address(feed_path), feed_file)) return false;
    return first_line_of(feed_file) == "3";
}

}  // namespace kf
