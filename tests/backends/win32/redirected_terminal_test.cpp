/*
 * Runs the terminal on two pipes in place of a console. One test looks at which bytes it writes
 * and when, the other at how piped bytes serve in turn as key presses, words, numbers and lines.
 * The input is filled and closed before the terminal reads, so one thread is enough.
 */
#include <gtest/gtest.h>

#include <string>

#include "backends/win32/win32_terminal.h"
#include "ui/typed_input.h"

namespace kf::win32 {
namespace {

// An anonymous pipe standing in for redirected standard input or output.
class Pipe {
  public:
    // The 64 KiB asked for should hold all the output of a test: the same thread writes first and
    // reads later, and a full pipe would block the write.
    Pipe() { CreatePipe(&read_end, &write_end, nullptr, 1 << 16); }
    ~Pipe() {
        close_write();
        CloseHandle(read_end);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    void send(std::string_view bytes) {
        DWORD written = 0;
        WriteFile(write_end, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    void close_write() {
        // Clearing the handle lets the destructor call this again after a test has closed the end
        // early.
        if (write_end != nullptr) CloseHandle(write_end);
        write_end = nullptr;
    }
    // What has arrived so far, without waiting for more.
    std::string arrived() {
        std::string bytes;
        DWORD available = 0;
        // ReadFile would block on an empty pipe, so the loop asks first and reads no more than is
        // there.
        while (PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            std::string chunk(available, '\0');
            DWORD got = 0;
            if (!ReadFile(read_end, chunk.data(), available, &got, nullptr)) break;
            bytes.append(chunk, 0, got);
        }
        return bytes;
    }

    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
};

TEST(RedirectedTerminal, WritesUtf8BytesAtBlockingPointsAndNoColourCodes) {
    Pipe input;
    Pipe output;
    input.close_write();
    {
        Win32Terminal term(input.read_end, output.write_end);
        term.clear();
        term.set_attribute(0xE);
        term.write("翠鸟迷途记");
        term.show_cursor(false);
        term.set_attribute(0x7);
        term.write("\n");
        EXPECT_EQ(output.arrived(), "");
        term.sleep_until(term.now());
        EXPECT_EQ(output.arrived(),
                  "翠鸟迷途记"
                  "\n");
        // No blocking point follows; these bytes come out when the terminal is destroyed at the
        // end of the scope.
        term.write("at the end");
    }
    EXPECT_EQ(output.arrived(), "at the end");
}

TEST(RedirectedTerminal, PipedBytesArePressesAndLinesUntilTheInputEnds) {
    Pipe input;
    Pipe output;
    input.send(
        "xABC00 1\r\n\x17"
        "rest");
    input.close_write();
    Win32Terminal term(input.read_end, output.write_end);

    term.wait_key();
    EXPECT_TRUE(term.key_down(vk::letter('X')));
    EXPECT_FALSE(term.key_down(vk::control));
    EXPECT_FALSE(term.key_down(vk::letter('A')));
    EXPECT_EQ(read_word(term), "ABC00");
    EXPECT_EQ(read_int(term), 1);
    // The line end was used up along with the number, so the next byte is 0x17, or 23: Ctrl with
    // W, the 23rd letter.
    term.wait_key();
    EXPECT_TRUE(term.key_down(vk::control));
    EXPECT_TRUE(term.key_down(vk::letter('W')));
    EXPECT_FALSE(term.key_down(vk::letter('X')));
    EXPECT_EQ(term.read_line(), "rest");
    EXPECT_EQ(term.read_line(), std::nullopt);
    try {
        term.wait_key();
        ADD_FAILURE() << "the key wait went on after the input ended";
    } catch (const GameEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
}

}  // namespace
}  // namespace kf::win32
