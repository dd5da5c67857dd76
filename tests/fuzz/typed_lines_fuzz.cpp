// Typed lines read from a pipe, as a script piped into the game gives them:
// the lines are those of a plain split at the line ends, each cut to the
// terminal's line limit, in bounded memory, however the writes cut the
// input, and also when what each read got past its line is handed back to
// the next one (as it goes to the key reads and comes back from them). A
// byte 0xFF repeats the byte before it many times, so that short inputs make
// lines past the limit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/posix/line_input.h"
#include "fuzz_check.h"
#include "os/posix/whole_file.h"

namespace {

using kf::LineSplitter;

// Past the line limit a few times over is long enough.
constexpr std::size_t most_input = 16 * LineSplitter::most_kept;

std::string expanded(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    for (std::size_t at = 0; at < size && bytes.size() < most_input; ++at) {
        if (data[at] == 0xFF && !bytes.empty()) {
            bytes.append(700 * (1 + at % 13), bytes.back());
        } else {
            bytes += static_cast<char>(data[at]);
        }
    }
    return bytes;
}

// The lines as the reader must give them.
std::vector<std::string> expected_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = bytes.find('\n', from)) != std::string::npos; from = end + 1) {
        std::string line = bytes.substr(from, std::min(end - from, LineSplitter::most_kept));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (from < bytes.size()) lines.push_back(bytes.substr(from, LineSplitter::most_kept));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string bytes = expanded(data + 1, size - 1);
    const std::size_t chunk = (data[0] % 61 + 3) << (data[0] % 7);  // how the writes cut the input
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    std::thread writer([&] {
        for (std::size_t at = 0; at < bytes.size(); at += chunk) {
            if (!kf::write_all(fds[1], std::string_view(bytes).substr(at, chunk))) break;
        }
        ::close(fds[1]);
    });
    kf::posix::LineInput input(fds[0]);
    std::vector<std::string> lines;
    for (std::size_t read = 0;; ++read) {
        const std::optional<std::string> line = input.read_line();
        if (!line) break;
        lines.push_back(*line);
        if (read % 2 == 1) input.read_ahead(input.take_read_past());
        // Held at most: the open line at its limit, one read's worth of whole
        // lines, the bytes taken before they are let go, and the string's
        // room to grow (it doubles): a few limits, never the input's size.
        FUZZ_CHECK(input.held() <= 8 * LineSplitter::most_kept);
    }
    writer.join();
    ::close(fds[0]);
    FUZZ_CHECK(lines == expected_lines(bytes));
    return 0;
}
