#include "console/posix/keyboard_protocol.h"

#include <algorithm>

namespace kf::posix {

bool probe_keyboard_protocol(Frame& frame, InputReader& reader, std::vector<InputEvent>& keys,
                             Millis limit) {
    frame.write_now("\x1b[?u\x1b[c");
    const Clock::time_point deadline = Clock::now() + limit;
    bool speaks = false;
    for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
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
        if (answered) break;
    }
    return speaks;
}

}  // namespace kf::posix
