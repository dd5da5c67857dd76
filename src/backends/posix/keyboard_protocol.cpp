#include "backends/posix/keyboard_protocol.h"

namespace kf::posix {

void ProbeAnswers::take(const InputEvent& event, std::vector<InputEvent>& keys) {
    if (event.kind == InputKind::key) {
        keys.push_back(event);
        return;
    }
    if (closed_) return;
    if (event.kind == InputKind::keyboard_flags_reply) speaks_ = true;
    if (event.kind == InputKind::device_attributes_reply) closed_ = true;
}

bool probe_keyboard_protocol(Frame& frame, InputReader& reader, std::vector<InputEvent>& keys,
                             Millis limit) {
    frame.write_now(probe_question);
    const Clock::time_point deadline = Clock::now() + limit;
    ProbeAnswers answers;
    std::vector<InputEvent> events;
    for (Clock::time_point now = Clock::now(); now < deadline && !answers.closed();
         now = Clock::now()) {
        const ReadResult result = reader.read_some(deadline - now);
        if (result == ReadResult::ended) break;
        events.clear();
        reader.take_events(events, Clock::now());
        for (const InputEvent& event : events) answers.take(event, keys);
    }
    return answers.speaks();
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
            at = end;
        }
    }
}

}  // namespace kf::posix
