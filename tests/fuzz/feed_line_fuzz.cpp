// The update feed's first line, from any body a server may send: what is
// read is the text up to the first line end, its CR dropped, from a bounded
// start of the file; only "3" announces an update.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "shell/feed.h"

namespace {

std::string expected_line(std::string text) {
    text = text.substr(0, text.find('\n'));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

// A file of this run's own, made afresh for each input (libFuzzer ends a
// run without running exit handlers, so nothing is left to them).
std::string feed_file() {
    return "/tmp/kf-fuzz-feed-" + std::to_string(::getpid());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::string line(kf::first_line(body));
    FUZZ_CHECK(line == expected_line(body));
    {
        std::ofstream file(feed_file(), std::ios::binary | std::ios::trunc);
        file << body;
    }
    const std::string read = kf::first_line_of(feed_file());
    ::unlink(feed_file().c_str());
    FUZZ_CHECK(read.size() <= kf::most_line_bytes);
    FUZZ_CHECK(read == expected_line(body.substr(0, kf::most_line_bytes)));
    return 0;
}
