#include "backends/win32/line_reader.h"

namespace kf::win32 {

std::optional<std::string> LineReader::line() {
    std::optional<LineSplitter::Line> line = pending_.take_line();
    if (line && line->end == '\n') return std::move(line->text);
    if (!line && !ended_) return std::nullopt;  // the line goes on
    // Ctrl+Z or the end of the source: this is the last of the lines.
    std::string last = line ? std::move(line->text) : pending_.take_rest();
    pending_.take_rest();
    ended_ = true;
    if (!line && !last.empty() && last.back() == '\r') last.pop_back();
    if (last.empty()) return std::nullopt;
    return last;
}

}  // namespace kf::win32
