#include "backends/posix/line_input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "backends/posix/input_reader.h"
#include "test_pipe.h"

namespace kf::posix {
namespace {

TEST(LineInput, APipedLineOfSixteenMebibytesKeepsItsStartInBoundedMemoryAtOnce) {
    const std::size_t most = LineSplitter::most_kept;
    WrittenPipe pipe(std::string(16 << 20, 'x') + "\r\nnext line\r\nlast");
    LineInput input(pipe.output());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(input.read_line(), std::string(most, 'x'));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_LE(input.held(), 4 * most);
    EXPECT_EQ(input.read_line(), "next line");
    EXPECT_EQ(input.read_line(), "last");
    EXPECT_EQ(input.read_line(), std::nullopt);
}

// Keys typed in key mode before the line was asked for: never echoed nor
// edited by the terminal.
TEST(TypedAhead, StartsTheLineAsTheTerminalWouldHaveEditedIt) {
    const struct {
        std::string raw, then_typed;  // `then_typed`: what the line discipline gives after
        std::string echo, line, after;
        bool interrupted = false;
    } cases[] = {
        {"A0000\r", "", "A0000\n", "A0000", ""},
        {"A0000\n", "", "A0000\n", "A0000", ""},
        {"A00", "00\n", "A00", "A0000", ""},
        {"A1\x7f"
         "0\x08"
         "00\r",
         "", "A00\n", "A00", ""},
        {"\x7f\x7f"
         "1\r",
         "", "1\n", "1", ""},
        {"\xe7\xbf\xa0\x7f"
         "2\r",
         "", "2\n", "2", ""},  // a character of three bytes erased whole
        {"A0000\r0\r9", "", "A0000\n", "A0000", "0\r9"},
        {"\r", "", "\n", "", ""},
        {"A0\x03"
         "00\r",
         "", "A0", "A0", "00\r", true},
    };
    for (const auto& c : cases) {
        TestPipe pipe;
        LineInput input(pipe.output());
        const TypedAhead typed = input.type_ahead(c.raw);
        EXPECT_EQ(typed.echo, c.echo) << c.raw;
        EXPECT_EQ(typed.after, c.after) << c.raw;
        EXPECT_EQ(typed.interrupted, c.interrupted) << c.raw;
        pipe.write(c.then_typed);
        pipe.close_input();
        EXPECT_EQ(input.read_line(), c.line) << c.raw;
    }
}

// One input serves both readers: a key read, a typed line, a key read, two
// typed lines, as the game reads a script piped into it.
TEST(TypedLines, AndKeyReadsShareOneInputAndLoseNoByteBetweenThem) {
    TestPipe pipe;
    InputReader keys(pipe.output());
    LineInput lines(pipe.output());
    const auto key_read = [&] {
        std::vector<InputEvent> events;
        if (keys.look() == ReadResult::full) ADD_FAILURE() << "held too much";
        keys.take_events(events, Clock::time_point{}, 1);
        return events.empty() ? -1 : events[0].key.virtual_key;
    };
    const auto line_read = [&] {
        lines.read_ahead(keys.take_unread());
        std::optional<std::string> line = lines.read_line();
        keys.put_back(lines.take_read_past());
        return line.value_or("(ended)");
    };
    pipe.write("1A0000\n2w\x1b[?62;22c\nlast\nx");
    EXPECT_EQ(key_read(), '1');
    EXPECT_EQ(line_read(), "A0000");
    EXPECT_EQ(key_read(), '2');
    EXPECT_EQ(line_read(), "w");
    EXPECT_EQ(line_read(), "last");
    EXPECT_EQ(key_read(), 'X');
    pipe.close_input();
    EXPECT_EQ(line_read(), "(ended)");
}

// A script of many short lines, or one line without end, read by turns as
// typed lines and keys: the bytes held stay within a few reads' worth.
TEST(TypedLines, AndKeyReadsHoldBoundedBytesWhateverIsWaiting) {
    std::string script;
    while (script.size() < (4 << 20)) script += "w\n";
    script += std::string(8 << 20, 'y');
    WrittenPipe pipe(script);
    InputReader keys(pipe.output());
    LineInput lines(pipe.output());
    std::size_t most_held = 0, lines_read = 0, keys_read = 0;
    for (bool ended = false; !ended;) {
        lines.read_ahead(keys.take_unread());
        const std::optional<std::string> line = lines.read_line();
        ended = !line;
        lines_read += line ? 1 : 0;
        most_held = std::max(most_held, lines.held());
        keys.put_back(lines.take_read_past());
        for (int look = 0; look < 4 && keys.look() != ReadResult::ended; ++look) {
            most_held = std::max(most_held, keys.held().size());
            std::vector<InputEvent> events;
            keys.take_events(events, Clock::time_point{});
            keys_read += events.size();
        }
    }
    EXPECT_GT(lines_read, 1000u);
    EXPECT_GT(keys_read, 1000u);
    EXPECT_LE(most_held, InputReader::most_held + LineSplitter::most_kept);
}

}  // namespace
}  // namespace kf::posix
