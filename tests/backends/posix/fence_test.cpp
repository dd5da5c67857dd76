// The start-up question's answers and the way-out fence, on byte fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/posix/input_reader.h"
#include "backends/posix/keyboard_protocol.h"
#include "backends/posix/modes.h"

namespace kf::posix {
namespace {

const std::string flags_answer = "\x1b[?0u";
const std::string attributes_answer = "\x1b[?62;22c";

struct Heard {
    bool closed = false;
    bool speaks = false;
    std::vector<int> keys;
    std::size_t late_keys = 0;  // keys among the reads after the limit
};

// Feeds the reads one by one, as the start-up wait does, until the fence
// closes or `reads_in_time` reads have come; what comes after that is late.
Heard hear(const std::vector<std::string>& reads, std::size_t reads_in_time) {
    Heard heard;
    ProbeAnswers answers;
    std::string unread;
    std::vector<InputEvent> keys;
    std::size_t read = 0;
    for (; read < reads.size() && read < reads_in_time && !answers.closed(); ++read) {
        unread += reads[read];
        for (const InputEvent& event : parse_all(unread, true)) answers.take(event, keys);
    }
    for (const InputEvent& key : keys) heard.keys.push_back(key.key.virtual_key);
    for (; read < reads.size(); ++read) {
        unread += reads[read];
        for (const InputEvent& event : parse_all(unread, true)) {
            if (event.kind == InputKind::key) ++heard.late_keys;
        }
    }
    heard.closed = answers.closed();
    heard.speaks = answers.speaks();
    return heard;
}

TEST(StartUpFence, DecidesByWhetherTheFlagsAnswerCameBeforeTheAttributes) {
    const std::size_t all = 99;
    const struct {
        const char* name;
        std::vector<std::string> reads;
        std::size_t reads_in_time;
        bool closed, speaks;
        std::vector<int> keys;
    } cases[] = {
        {"both in one read", {flags_answer + attributes_answer}, all, true, true, {}},
        {"both, one read each", {flags_answer, attributes_answer}, all, true, true, {}},
        {"attributes only", {attributes_answer}, all, true, false, {}},
        {"attributes first", {attributes_answer + flags_answer}, all, true, false, {}},
        {"cut inside the flags", {"\x1b[?", "0u\x1b[?62", ";22c"}, all, true, true, {}},
        {"cut inside the attributes", {flags_answer + "\x1b[?6", "2;c"}, all, true, true, {}},
        {"a key typed meanwhile",
         {"w" + flags_answer, "a" + attributes_answer},
         all,
         true,
         true,
         {'W', 'A'}},
        {"flags, attributes still to come", {flags_answer, "\x1b[?62"}, all, false, true, {}},
        {"nothing", {}, all, false, false, {}},
        {"both after the limit", {flags_answer, attributes_answer}, 0, false, false, {}},
        {"attributes after the limit", {flags_answer, attributes_answer}, 1, false, true, {}},
    };
    for (const auto& c : cases) {
        const Heard heard = hear(c.reads, c.reads_in_time);
        EXPECT_EQ(heard.closed, c.closed) << c.name;
        EXPECT_EQ(heard.speaks, c.speaks) << c.name;
        EXPECT_EQ(heard.keys, c.keys) << c.name;
        // An answer that came late is no key for the game either.
        EXPECT_EQ(heard.late_keys, 0u) << c.name;
    }
}

TEST(WayOutFence, EndsAtTheAttributesAnswerAndNoSooner) {
    const struct {
        std::string input;
        std::size_t ends_after;  // bytes up to the answer's end; 0: never
    } cases[] = {
        {"\x1b[99;5:3u\x1b[57442;1:3u" + attributes_answer + "x", 30},
        {attributes_answer, attributes_answer.size()},
        {"\x1b[?1;2c", 7},
        {"\x1b[?0u", 0},           // the flags answer is no fence
        {"\x1b[62;22c", 0},        // no question mark: another answer
        {"\x1b\x1b[?c", 5},        // a second ESC starts afresh
        {"\x1b[?6\x1b[?62c", 10},  // cut short, then whole
        {"abc\x1b[?62;22", 0},     // not ended yet
    };
    for (const auto& c : cases) {
        modes::AttributesAnswerScan scan;
        std::size_t ended = 0;
        for (std::size_t at = 0; at < c.input.size() && ended == 0; ++at) {
            if (scan.take(c.input[at])) ended = at + 1;
        }
        EXPECT_EQ(ended, c.ends_after) << c.input.substr(1);
    }
}

}  // namespace
}  // namespace kf::posix
