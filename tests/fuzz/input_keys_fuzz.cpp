// The terminal's input bytes through the parser, the start-up wait and the
// keyboard model. The same bytes read in two pieces, cut anywhere, give the same
// events as read whole (a sequence cut off waits for its rest, a sequence
// too long is dropped whole however it is cut), and the bytes held for a
// sequence's rest stay within the longest; the start-up wait takes the same
// answers out of them and leaves the same keys.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/posix/input_reader.h"
#include "backends/posix/keyboard_protocol.h"
#include "fuzz_check.h"
#include "keys/keyboard.h"

namespace kf::posix {
namespace {

bool same(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.key.action == b.key.action &&
           a.key.virtual_key == b.key.virtual_key && a.key.ctrl == b.key.ctrl &&
           a.key.modifier == b.key.modifier && a.key.ctrl_key == b.key.ctrl_key &&
           a.key.exact == b.key.exact;
}

bool same(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) return false;
    }
    return true;
}

std::vector<InputEvent> parsed_whole(const std::string& bytes) {
    std::string pending = bytes;
    std::vector<InputEvent> events = parse_all(pending, false);
    FUZZ_CHECK(pending.empty());
    return events;
}

std::vector<InputEvent> parsed_in_two(const std::string& bytes, std::size_t cut) {
    InputParser parser;
    std::vector<InputEvent> events;
    std::string pending = bytes.substr(0, cut);
    parser.parse(pending, true, events);
    FUZZ_CHECK(pending.size() <= std::min(cut, ansi::longest_sequence));
    pending += bytes.substr(cut);
    parser.parse(pending, false, events);
    FUZZ_CHECK(pending.empty());
    return events;
}

struct FenceSeen {
    bool closed, speaks;
    std::string held;
    bool operator==(const FenceSeen&) const = default;
};

FenceSeen fenced(const std::string& bytes, std::size_t cut) {
    StartUpFence fence(Clock::time_point{}, Millis(1));
    std::string held = bytes.substr(0, cut);
    fence.take(held);
    if (!fence.closed()) {
        held += bytes.substr(cut);
        fence.take(held);
    } else {
        held += bytes.substr(cut);
    }
    return {fence.closed(), fence.speaks(), held};
}

// Plays the events into a keyboard model as a game would: fed, waited for,
// polled and sampled, at times a few milliseconds apart. Whatever comes, no
// more presses wait than the model keeps.
void play(const std::vector<InputEvent>& events, keys::Reports reports, const std::string& bytes) {
    keys::Keyboard keyboard(reports);
    Clock::time_point now{};
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind != InputKind::key) continue;
        const auto choice = static_cast<unsigned char>(bytes[i % bytes.size()]);
        keyboard.feed(events[i].key, now);
        now += Millis(choice % 64);
        if (choice & 1) keyboard.end_turn();
        if (choice & 2) keyboard.take_turn();
        if (choice & 4) {
            std::optional<keys::KeySet> down;
            if (choice & 8) down = keys::KeySet(choice);
            keyboard.arrived({}, {keys::Sampled::Kind::whole, down}, now);
        }
        keyboard.is_down(choice);
        keyboard.is_down(vk::control);
        FUZZ_CHECK(keyboard.queued() <= keys::PressQueue::most_presses);
    }
    while (keyboard.take_turn()) now += Millis(1);
}

}  // namespace
}  // namespace kf::posix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kf::posix;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<InputEvent> whole = parsed_whole(bytes);
    // Every cut of a short input; a spread of cuts of a long one.
    const std::size_t step = size <= 64 ? 1 : size / 16;
    const FenceSeen fenced_whole = fenced(bytes, size);
    for (std::size_t cut = 1; cut < size; cut += step) {
        FUZZ_CHECK(same(parsed_in_two(bytes, cut), whole));
        FUZZ_CHECK(fenced(bytes, cut) == fenced_whole);
    }
    if (!bytes.empty()) {
        play(whole, kf::keys::Reports::characters, bytes);
        play(whole, kf::keys::Reports::releases, bytes);
    }
    return 0;
}
