/*
 * Takes terminal replies out of bytes shared with typed keys, both during the start-up wait and in
 * a finished line. The probe writes its question once, then alternates between filtering the
 * reader's held bytes in place and a read bounded by the time left. Whatever the fence has seen
 * when the loop stops is the result.
 */
#include "backends/posix/keyboard_protocol.h"

namespace kf::posix {
namespace {

// The length of what the parser found at the start of `bytes`, the rest of
// a sequence too long for it included where it has come.
std::size_t whole_length(std::string_view bytes, const Parsed& parsed) {
    if (parsed.outcome != Outcome::too_long) return parsed.length;
    bool ended = false;
    return parsed.length + rest_of_sequence(bytes.substr(parsed.length), ended);
}

}  // namespace

void StartUpFence::take(std::string& held) {
    std::size_t at = 0;
    while (at < held.size() && !closed_) {
        const std::string_view rest = std::string_view(held).substr(at);
        const Parsed parsed = parse_input(rest, true);
        // The next call parses again from the start of `held`, so a reply cut between two reads is
        // matched once it is whole.
        if (parsed.outcome == Outcome::need_more) return;  // the rest comes with a later read
        const std::size_t length = whole_length(rest, parsed);
        const bool answer = parsed.outcome == Outcome::event && parsed.event.kind != InputKind::key;
        if (answer) {
            speaks_ = speaks_ || parsed.event.kind == InputKind::keyboard_flags_reply;
            closed_ = parsed.event.kind == InputKind::device_attributes_reply;
        }
        // A key stays only if it ends within the limit: at offset 4090, 6 bytes are kept and 7
        // erased. After an erase `at` stands still, because the following bytes have moved down to
        // it.
        if (answer || at + length > most_typed_ahead) {
            held.erase(at, length);
        } else {
            at += length;
        }
    }
}

bool probe_keyboard_protocol(Frame& frame, InputReader& reader, Millis limit) {
    frame.write_now(probe_question);
    StartUpFence fence(Clock::now(), limit);
    for (;;) {
        fence.take(reader.held());
        const Clock::time_point now = Clock::now();
        if (!fence.waiting(now)) break;
        const ReadResult result = reader.read_some(fence.deadline() - now);
        if (result == ReadResult::ended || result == ReadResult::full) break;
    }
    return fence.speaks();
}

bool drop_late_probe_answers(std::string& line) {
    bool dropped = false;
    for (std::size_t at = line.find("\x1b[?"); at != std::string::npos;
         at = line.find("\x1b[?", at)) {
        std::size_t end = at + 3;
        while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || line[end] == ';')) {
            ++end;
        }
        if (end < line.size() && (line[end] == 'u' || line[end] == 'c')) {
            // With ESC [ ? 62;4c at 0, `end` is 7 and 8 bytes go; searching again from `at` finds
            // a reply directly behind.
            line.erase(at, end + 1 - at);
            dropped = true;
        } else {
            at = end;
        }
    }
    return dropped;
}

}  // namespace kf::posix
