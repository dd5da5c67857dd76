/*
 * Feeds one splitter from two sources: bytes read earlier as keys, with erasing and line ends
 * applied here, and bytes read from the input; `type_ahead` has to come before `read_line` for the
 * earlier bytes to stand first.
 */
#include "console/posix/line_input.h"

#include <unistd.h>

#include <cerrno>

namespace kf::posix {
namespace {

constexpr char interrupt_byte = 0x03;

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Erases the last character of `line`, all of its UTF-8 bytes.
void erase_character(std::string& line) {
    while (!line.empty() && is_continuation(line.back())) line.pop_back();
    // The loop took the continuation bytes, this takes the lead byte: of C3 A9, A9 goes there and
    // C3 here.
    if (!line.empty()) line.pop_back();
}

}  // namespace

TypedAhead LineInput::type_ahead(std::string_view raw) {
    TypedAhead typed;
    std::string line;
    std::size_t at = 0;
    bool ended = false;
    for (; at < raw.size() && !ended && !typed.interrupted; ++at) {
        const char byte = raw[at];
        if (byte == '\r' || byte == '\n') {
            ended = true;
        } else if (byte == 0x7F || byte == 0x08) {
            erase_character(line);
        } else if (byte == interrupt_byte) {
            typed.interrupted = true;
        } else {
            line += byte;
        }
    }
    typed.echo = line;
    if (ended) {
        line += '\n';
        typed.echo += '\n';
    }
    typed_.feed(line);
    // The loop steps past the byte that stopped it: "ab\rcd" leaves `at` at 3 and "cd" for the
    // keys.
    typed.after = raw.substr(at);
    return typed;
}

std::optional<std::string> LineInput::read_line() {
    for (;;) {
        if (std::optional<LineSplitter::Line> line = typed_.take_line()) {
            return std::move(line->text);
        }
        char buffer[512];  // a short read: what it reads past the line goes back to the keys
        const ssize_t got = ::read(input_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // At the end of input or on a read error, text without a newline still counts as a
            // line.
            if (typed_.empty()) return std::nullopt;
            return typed_.take_rest();
        }
        typed_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

}  // namespace kf::posix
