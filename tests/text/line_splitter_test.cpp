/*
 * Checks how fed chunks turn into lines. A table of cases goes through a helper that drains the
 * finished lines after each feed and then the unfinished tail, while a second test calls the
 * splitter directly and mixes single-byte reads with line reads. Lengths are built from the
 * class's own limit, so the cases follow it if it changes.
 */
#include "text/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kf {
namespace {

constexpr std::size_t most = LineSplitter::most_kept;

// The lines the chunks make, fed one by one, and the rest after them.
std::vector<std::string> lines_of(const std::vector<std::string>& chunks) {
    LineSplitter splitter;
    std::vector<std::string> lines;
    for (const std::string& chunk : chunks) {
        splitter.feed(chunk);
        while (std::optional<LineSplitter::Line> line = splitter.take_line()) {
            lines.push_back(line->text);
        }
    }
    // The prefix keeps an unfinished tail from passing for a finished line.
    if (!splitter.empty()) lines.push_back("rest:" + splitter.take_rest());
    return lines;
}

TEST(LineSplitter, KeepsTheFirstBytesOfALongLineAndDropsTheRestUpToItsEnd) {
    const std::string full(most, 'a');
    using Lines = std::vector<std::string>;
    const struct {
        std::vector<std::string> chunks;
        Lines lines;
    } cases[] = {
        {{"one\r\ntwo\n", "thr", "ee\n"}, {"one", "two", "three"}},
        {{"\n\r\n", "open"}, {"", "", "rest:open"}},
        {{full + "\n"}, {full}},
        {{full + "\r\n"}, {full}},
        {{full + "bb\nnext\n"}, {full, "next"}},
        {{full, "b", "b\n", "next"}, {full, "rest:next"}},
        {{std::string(most - 1, 'a'), "\r\n"}, {std::string(most - 1, 'a')}},
        {{full + "bbb"}, {"rest:" + full}},
        {{std::string(3 * most, 'a') + "\n" + full + "\n"}, {full, full}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines_of(c.chunks), c.lines) << testing::PrintToString(c.chunks).substr(0, 80);
    }
}

TEST(LineSplitter, BytesTakenRawMakeRoomInTheOpenLine) {
    LineSplitter splitter("\n\x1a");
    splitter.feed(std::string(most, 's'));
    // The open line is full, so ten bytes must leave before the ten digits can be kept.
    for (int taken = 0; taken < 10; ++taken) EXPECT_EQ(splitter.take_byte(), 's');
    // Split in two because "\x1aaf" would read the letters a and f as more hex digits.
    splitter.feed(
        "0123456789\x1a"
        "after\n");
    const std::optional<LineSplitter::Line> line = splitter.take_line();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, std::string(most - 10, 's') + "0123456789");
    EXPECT_EQ(line->end, '\x1a');
    EXPECT_EQ(splitter.take_line()->text, "after");
}

}  // namespace
}  // namespace kf
