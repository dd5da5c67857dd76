/*
 * Sends both queries in one write and reads events until the device attributes arrive, time runs
 * out or input ends; a second function strips answers that came later from a typed line.
 */
#include "console/posix/keyboard_protocol.h"

#include <algorithm>

namespace kf::posix {

bool probe_keyboard_protocol(Frame& frame, InputReader& reader, std::vector<InputEvent>& keys,
                             Millis limit) {
    frame.write_now("\x1b[?u\x1b[c");
    const Clock::time_point deadline = Clock::now() + limit;
    bool speaks = false;
    for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
        // Rounded up: a remainder of 0.4 ms waits 1 ms, where rounding down would give 0 and spin
        // until the deadline.
        const auto left = std::chrono::ceil<Millis>(deadline - now);
        const ReadResult result = reader.read_some(left);
        if (result == ReadResult::ended) break;
        std::vector<InputEvent> events;
        reader.take_events(events, Clock::now());
        bool answered = false;
        for (const InputEvent& event : events) {
            if (event.kind == InputKind::keyboard_flags_reply) speaks = true;
            if (event.kind == InputKind::device_attributes_reply) answered = true;
            if (event.kind == InputKind::key) keys.push_back(event);
        }
        // Checked after the whole batch, so that keys read behind the answer are kept.
        if (answered) break;
    }
    return speaks;
}

void drop_late_probe_answers(std::string& line) {
    for (std::size_t at = line.find("\x1b[?"); at != std::string::npos;
         at = line.find("\x1b[?", at)) {
        std::size_t end = at + 3;
        while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || line[end] == ';')) {
            ++end;
        }
        if (end < line.size() && (line[end] == 'u' || line[end] == 'c')) {
            line.erase(at, end + 1 - at);
        } else {
            // No answer here: the search goes on past the digits. After an erase `at` stays, since
            // the rest has moved there.
            at = end;
        }
    }
}

}  // namespace kf::posix
