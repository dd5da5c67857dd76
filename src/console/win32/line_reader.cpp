#include "console/win32/line_reader.h"

namespace kf::win32 {

std::optional<std::string> LineReader::line() {
    const std::size_t end = pending_.find_first_of("\n\x1a");
    const bool line_end = end != std::string::npos && pending_[end] == '\n';
    if (end == std::string::npos && !ended_) return std::nullopt;  // the line goes on
    std::string line = pending_.substr(0, end);
    if (line_end) {
        pending_.erase(0, end + 1);
    } else {
        // Ctrl+Z or the end of the source: this is the last of the lines.
        pending_.clear();
        ended_ = true;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line_end && line.empty()) return std::nullopt;
    return line;
}

std::optional<char> LineReader::byte() {
    if (pending_.empty()) return std::nullopt;
    const char first = pending_.front();
    pending_.erase(0, 1);
    return first;
}

}  // namespace kf::win32
