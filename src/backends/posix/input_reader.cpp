/*
 * Gathers terminal bytes in one buffer and hands them out as parsed events or raw. Reads append at
 * the end, while parsing consumes from the front and put_back restores there, which keeps typing
 * order. An unfinished sequence stays buffered, and partial_since_ times how long take_events
 * waits for its rest.
 */
#include "backends/posix/input_reader.h"

#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace kf::posix {

std::vector<InputEvent> parse_all(std::string& bytes, bool more_may_follow) {
    std::vector<InputEvent> events;
    InputParser().parse(bytes, more_may_follow, events);
    return events;
}

ReadResult InputReader::read_some(std::optional<std::chrono::nanoseconds> timeout) {
    if (ended_) return ReadResult::ended;
    if (bytes_.size() >= most_held) return ReadResult::full;
    fd_set watched;
    FD_ZERO(&watched);
    FD_SET(input_, &watched);
    timespec limit{};
    if (timeout) {
        // pselect rejects a negative time, so a timeout already past becomes a plain poll; 1.5 s
        // splits into 1 s and 500000000 ns.
        const auto wait = std::max(*timeout, std::chrono::nanoseconds(0));
        const auto seconds = std::chrono::floor<std::chrono::seconds>(wait);
        limit.tv_sec = static_cast<time_t>(seconds.count());
        limit.tv_nsec = static_cast<long>((wait - seconds).count());
    }
    const int waited =
        ::pselect(input_ + 1, &watched, nullptr, nullptr, timeout ? &limit : nullptr, nullptr);
    if (waited < 0) return errno == EINTR ? ReadResult::interrupted : ReadResult::ended;
    if (waited == 0) return ReadResult::nothing;
    char buffer[chunk];
    const ssize_t got = ::read(input_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return ReadResult::interrupted;
    if (got <= 0) {
        ended_ = true;
        return ReadResult::ended;
    }
    bytes_.append(buffer, static_cast<std::size_t>(got));
    return ReadResult::bytes;
}

void InputReader::read_waiting() {
    // Checked before each read of at most 512 bytes: from 4095 held, one more can reach 4607 of
    // the 8192 allowed.
    while (bytes_.size() < most_held / 2) {
        const ReadResult result = look();
        if (result != ReadResult::bytes && result != ReadResult::interrupted) return;
    }
}

void InputReader::take_events(std::vector<InputEvent>& events, Clock::time_point now,
                              std::size_t most) {
    const bool waited_enough = partial_since_ && now - *partial_since_ >= escape_wait;
    // A size changed by parsing means the front was consumed, so what remains gets its own 30 ms;
    // bytes that merely arrived do not restart the clock.
    const std::size_t before = bytes_.size();
    parser_.parse(bytes_, !(waited_enough || ended_), events, most);
    if (bytes_.empty()) {
        partial_since_.reset();
    } else if (!partial_since_ || bytes_.size() != before) {
        partial_since_ = now;  // a new sequence has begun
    }
}

std::string InputReader::take_unread() {
    parser_.skip_dropped_rest(bytes_);
    drop_sequences(bytes_);
    partial_since_.reset();
    return std::exchange(bytes_, {});
}

void InputReader::put_back(std::string bytes) {
    if (bytes.empty()) return;
    if (bytes_.empty()) {
        bytes_ = std::move(bytes);
    } else {
        bytes_.insert(0, bytes);
    }
    partial_since_.reset();
}

}  // namespace kf::posix
