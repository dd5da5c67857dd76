// The start-up question's answers and the way-out fence, on byte fixtures
// that arrive at given times (the time is the test's own: nothing sleeps).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/posix/input_reader.h"
#include "backends/posix/keyboard_protocol.h"
#include "backends/posix/line_input.h"
#include "backends/posix/modes.h"
#include "test_pipe.h"

namespace kf::posix {
namespace {

const std::string flags_answer = "\x1b[?0u";
const std::string short_answer = "\x1b[?62;22c";
const std::string xterm_answer = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
constexpr Millis limit{2000};
const Clock::time_point asked{};

struct Arrival {
    int at_ms;  // after the question
    std::string bytes;
};

// The start-up wait over a pipe: each arrival is read at its time while the
// fence waits; what comes later stays in the pipe for whatever reads next.
class StartUp {
  public:
    explicit StartUp(const std::vector<Arrival>& arrivals) {
        for (const Arrival& arrival : arrivals) {
            pipe_.write(arrival.bytes);
            if (!fence_.waiting(asked + Millis(arrival.at_ms))) continue;
            while (reader_.look() == ReadResult::bytes) fence_.take(reader_.held());
        }
    }

    const StartUpFence& fence() const { return fence_; }

    // The keys a key screen reads next, as their virtual-key codes.
    std::string keys() {
        reader_.read_waiting();
        std::vector<InputEvent> events;
        reader_.take_events(events, asked + limit);
        reader_.take_events(events, asked + limit + InputReader::escape_wait);
        std::string keys;
        for (const InputEvent& event : events) {
            if (event.kind == InputKind::key) keys += static_cast<char>(event.key.virtual_key);
        }
        return keys;
    }

    // The line a typed line reads next, nothing more being typed.
    std::string line() {
        reader_.read_waiting();
        LineInput input(pipe_.output());
        input.type_ahead(reader_.take_unread());
        pipe_.close_input();
        return input.read_line().value_or("(ended)");
    }

  private:
    TestPipe pipe_;
    InputReader reader_{pipe_.output()};
    StartUpFence fence_{asked, limit};
};

TEST(StartUpFence, TakesTheAnswersOutAndLeavesTheKeysTypedMeanwhileForWhatReadsNext) {
    const struct {
        const char* name;
        std::vector<Arrival> arrivals;
        bool closed, speaks;
        std::string keys, line;
    } cases[] = {
        {"xterm's twelve fields", {{4, xterm_answer}}, true, false, "", "(ended)"},
        {"flags, then attributes",
         {{3, flags_answer}, {4, short_answer}},
         true,
         true,
         "",
         "(ended)"},
        {"both in one read", {{3, flags_answer + short_answer}}, true, true, "", "(ended)"},
        {"attributes first", {{3, short_answer + flags_answer}}, true, false, "", "(ended)"},
        {"pieces 10 ms apart",
         {{0, "\x1b[?64;1;2;"}, {10, "6;9;15;16"}, {20, ";17;18;21"}, {30, ";22;"}, {40, "28c"}},
         true,
         false,
         "",
         "(ended)"},
        {"the flags cut too",
         {{0, "\x1b[?"}, {10, "0u\x1b[?6"}, {20, "2;"}, {50, "22c"}},
         true,
         true,
         "",
         "(ended)"},
        {"1 typed before", {{0, "1"}, {20, xterm_answer}}, true, false, "1", "1"},
        {"A0000 Enter typed before",
         {{0, "A0"}, {9, "000\r"}, {20, xterm_answer}},
         true,
         false,
         "A0000\r",
         "A0000"},
        {"keys before and after",
         {{0, "w" + flags_answer}, {5, "a" + short_answer + "s"}},
         true,
         true,
         "WAS",
         "was"},
        {"Escape typed before", {{0, "\x1b"}, {10, xterm_answer}}, true, false, "\x1b", "\x1b"},
        {"Alt+O typed before", {{0, "\x1bO"}, {10, xterm_answer}}, true, false, "", "\x1bO"},
        {"late", {{2100, xterm_answer}}, false, false, "", "(ended)"},
        {"flags in time, attributes late",
         {{5, flags_answer}, {2100, short_answer}},
         false,
         true,
         "",
         "(ended)"},
        {"twice", {{4, short_answer}, {6, short_answer}}, true, false, "", "(ended)"},
        {"twice, in one read", {{4, short_answer + short_answer + "1"}}, true, false, "1", "1"},
        {"never", {}, false, false, "", "(ended)"},
        {"never, a key typed", {{700, "q"}}, false, false, "Q", "q"},
    };
    for (const auto& c : cases) {
        StartUp for_keys(c.arrivals);
        EXPECT_EQ(for_keys.fence().closed(), c.closed) << c.name;
        EXPECT_EQ(for_keys.fence().speaks(), c.speaks) << c.name;
        EXPECT_EQ(for_keys.keys(), c.keys) << c.name;
        EXPECT_EQ(StartUp(c.arrivals).line(), c.line) << c.name;
    }
}

TEST(StartUpFence, KeepsATypedLinesWorthOfKeysAndStillFindsTheAnswer) {
    StartUp start_up({{0, std::string(3 * StartUpFence::most_typed_ahead, 'x')},
                      {10, std::string(50, 'y') + xterm_answer}});
    EXPECT_TRUE(start_up.fence().closed());
    EXPECT_EQ(start_up.keys(), std::string(StartUpFence::most_typed_ahead, 'X'));
}

TEST(WayOutFence, EndsAtTheAttributesAnswerAndNoSooner) {
    const struct {
        std::string input;
        std::size_t ends_after;  // bytes up to the answer's end; 0: never
    } cases[] = {
        {"\x1b[99;5:3u\x1b[57442;1:3u" + short_answer + "x", 30},
        {short_answer, short_answer.size()},
        {"\x1b[?1;2c", 7},
        {xterm_answer, xterm_answer.size()},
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
