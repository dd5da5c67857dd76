/*
 * Assembles lines from raw keys and descriptor reads, with the current line in the splitter and
 * the bytes behind its end in `past_`. Raw keys are edited here before they join the line, while
 * other bytes go in unchanged. Reading a line uses up `past_` before it touches the descriptor.
 */
#include "backends/posix/line_input.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kf::posix {
namespace {

constexpr char interrupt_byte = 0x03;

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Erases the last character of `line`, all of its UTF-8 bytes.
void erase_character(std::string& line) {
    while (!line.empty() && is_continuation(line.back())) line.pop_back();
    // For the bytes C3 A9 the loop removes A9 and this removes C3; for an ASCII letter the loop
    // removes nothing.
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
    take_in(line);
    // The loop steps past the byte that stopped it, so "ab\rcd" leaves `at` at 3 and "cd" here.
    typed.after = raw.substr(at);
    return typed;
}

void LineInput::take_in(std::string_view bytes) {
    // Waiting bytes came earlier, so new ones must queue behind them to keep the input in order.
    if (!past_.empty()) {
        past_.append(bytes);
        return;
    }
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
        typed_.feed(bytes);
        return;
    }
    typed_.feed(bytes.substr(0, end + 1));
    past_.assign(bytes.substr(end + 1));
}

std::string LineInput::take_read_past() {
    std::string past = typed_.take_rest();
    past += past_;
    past_.clear();
    return past;
}

std::optional<std::string> LineInput::read_line() {
    // `past_` has to be emptied first, or take_in would only append to it and feed the splitter
    // nothing.
    if (!past_.empty()) take_in(std::exchange(past_, {}));
    for (;;) {
        if (std::optional<LineSplitter::Line> line = typed_.take_line()) {
            return std::move(line->text);
        }
        char buffer[512];  // a short read: what it reads past the line goes back to the keys
        const ssize_t got = ::read(input_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // End of input and read errors other than EINTR both end here; an unfinished line is still
        // handed out.
        if (got <= 0) {
            if (typed_.empty()) return std::nullopt;
            return typed_.take_rest();
        }
        take_in(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

std::size_t retype_into_line(int terminal, std::string_view bytes) {
    std::size_t taken = 0;
    for (const char byte : bytes) {
        // Stopping at the first refusal makes the count a prefix length, so the caller can keep
        // the remainder.
        if (::ioctl(terminal, TIOCSTI, &byte) != 0) break;
        ++taken;
    }
    return taken;
}

}  // namespace kf::posix
