#include "backends/posix/input_reader.h"

#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kf::posix {

std::vector<InputEvent> parse_all(std::string& bytes, bool more_may_follow) {
    std::vector<InputEvent> events;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Parsed parsed = parse_input(std::string_view(bytes).substr(at), more_may_follow);
        if (parsed.outcome == Outcome::need_more) break;
        if (parsed.outcome == Outcome::event) events.push_back(parsed.event);
        at += parsed.length;
    }
    bytes.erase(0, at);
    return events;
}

ReadResult InputReader::read_some(std::optional<std::chrono::nanoseconds> timeout) {
    if (ended_) return ReadResult::ended;
    fd_set watched;
    FD_ZERO(&watched);
    FD_SET(input_, &watched);
    timespec limit{};
    if (timeout) {
        const auto wait = std::max(*timeout, std::chrono::nanoseconds(0));
        const auto seconds = std::chrono::floor<std::chrono::seconds>(wait);
        limit.tv_sec = static_cast<time_t>(seconds.count());
        limit.tv_nsec = static_cast<long>((wait - seconds).count());
    }
    const int waited =
        ::pselect(input_ + 1, &watched, nullptr, nullptr, timeout ? &limit : nullptr, nullptr);
    if (waited < 0) return errno == EINTR ? ReadResult::interrupted : ReadResult::ended;
    if (waited == 0) return ReadResult::nothing;
    char buffer[512];
    const ssize_t got = ::read(input_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return ReadResult::interrupted;
    if (got <= 0) {
        ended_ = true;
        return ReadResult::ended;
    }
    bytes_.append(buffer, static_cast<std::size_t>(got));
    return ReadResult::bytes;
}

void InputReader::take_events(std::vector<InputEvent>& events, Clock::time_point now) {
    const bool waited_enough = partial_since_ && now - *partial_since_ >= escape_wait;
    const std::size_t before = bytes_.size();
    std::vector<InputEvent> parsed = parse_all(bytes_, !(waited_enough || ended_));
    events.insert(events.end(), parsed.begin(), parsed.end());
    if (bytes_.empty()) {
        partial_since_.reset();
    } else if (!partial_since_ || bytes_.size() != before) {
        partial_since_ = now;  // a new sequence has begun
    }
}

}  // namespace kf::posix
