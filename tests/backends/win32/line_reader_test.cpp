/*
 * Checks that the line reader turns bytes arriving in chunks of any cut into lines, or into single
 * raw bytes for key waits. The table test runs on lines_of, which drains the reader after each
 * chunk; the others drive feed, line, byte and end directly to see what is ready at which moment.
 */
#include "backends/win32/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace kf::win32 {
namespace {

// Feeds the chunks one by one, taking every line that is ready after each,
// then ends the input and takes what is left.
std::vector<std::string> lines_of(const std::vector<std::string>& chunks) {
    LineReader reader;
    std::vector<std::string> lines;
    const auto take_ready = [&] {
        while (std::optional<std::string> line = reader.line()) lines.push_back(*line);
    };
    for (const std::string& chunk : chunks) {
        reader.feed(chunk);
        take_ready();
    }
    // An unterminated last line becomes ready only now, since until the end more bytes could still
    // belong to it.
    reader.end();
    take_ready();
    EXPECT_TRUE(reader.exhausted());
    return lines;
}

TEST(LineReader, SplitsTypedInputAsTheCRuntimeReadsText) {
    using Lines = std::vector<std::string>;
    // Some rows split \r\n across chunks. Others show that byte 0x1A ends the text for good: what
    // stands before it counts, what follows is dropped, even in a later chunk.
    const struct {
        std::vector<std::string> chunks;
        Lines lines;
    } cases[] = {
        {{"ABC00\r\n", "1\r\n"}, {"ABC00", "1"}},
        {{"ABC", "00\r", "\n1", "\n"}, {"ABC00", "1"}},
        {{"unix\nends\n"}, {"unix", "ends"}},
        {{"\r\n\r\n", "x"}, {"", "", "x"}},
        {{"last line without end"}, {"last line without end"}},
        {{"\x1a\r\n", "more\r\n"}, {}},
        {{"before\x1a", "after\r\n"}, {"before"}},
        {{"one\r\ntwo\x1athree\r\n"}, {"one", "two"}},
        {{"\xe7\xbf\xa0 ", "\xe9\xb8\x9f\r\n"}, {"\xe7\xbf\xa0 \xe9\xb8\x9f"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines_of(c.chunks), c.lines) << ::testing::PrintToString(c.chunks);
    }
}

TEST(LineReader, ALineIsNotReadyBeforeItsEnd) {
    LineReader reader;
    reader.feed("AB\r");
    EXPECT_EQ(reader.line(), std::nullopt);
    EXPECT_FALSE(reader.exhausted());
    reader.feed("\n");
    EXPECT_EQ(reader.line(), "AB");
}

TEST(LineReader, KeyWaitsTakeBytesRawAndLinesGoOnAfterThem) {
    LineReader reader;
    // The literal is split because c is a hex digit and would otherwise be read as part of the
    // \x1a escape.
    reader.feed(
        "x\x1a"
        "code\n");
    EXPECT_EQ(reader.byte(), 'x');
    EXPECT_EQ(reader.byte(), '\x1a');
    EXPECT_EQ(reader.line(), "code");
    EXPECT_EQ(reader.byte(), std::nullopt);
    EXPECT_FALSE(reader.exhausted());
    reader.end();
    EXPECT_TRUE(reader.exhausted());
}

// A line from a pipe as long as sixteen mebibytes, read in the chunks the
// terminal reads: its start is kept, the rest dropped as it comes.
TEST(LineReader, ALongPipedLineKeepsItsStartInBoundedMemoryAtOnce) {
    const std::size_t most = LineSplitter::most_kept;
    LineReader reader;
    const std::string chunk(4096, 'x');
    const auto started = std::chrono::steady_clock::now();
    std::size_t most_held = 0;
    for (std::size_t fed = 0; fed < (16U << 20); fed += chunk.size()) {
        reader.feed(chunk);
        EXPECT_EQ(reader.line(), std::nullopt);
        most_held = std::max(most_held, reader.held());
    }
    reader.feed("\r\nnext\r\n");
    EXPECT_EQ(reader.line(), std::string(most, 'x'));
    // The time bound guards against scanning the kept text anew for each of the 4096 chunks, the
    // memory bound below against storing what should be dropped.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_LE(most_held, 4 * most);
    EXPECT_EQ(reader.line(), "next");
}

}  // namespace
}  // namespace kf::win32
