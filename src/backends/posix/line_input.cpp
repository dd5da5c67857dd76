#include "backends/posix/line_input.h"

#include <unistd.h>

#include <cerrno>

namespace kf::posix {

std::optional<std::string> LineInput::read_line() {
    for (;;) {
        if (std::optional<LineSplitter::Line> line = typed_.take_line()) {
            return std::move(line->text);
        }
        char buffer[4096];
        const ssize_t got = ::read(input_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (typed_.empty()) return std::nullopt;
            return typed_.take_rest();
        }
        typed_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

}  // namespace kf::posix
