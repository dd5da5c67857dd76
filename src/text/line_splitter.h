// Typed input cut into lines, as a terminal's line discipline hands them
// over: a line ends at one of a few end bytes, and keeps at most
// `most_kept` bytes; what comes after that, up to the line's end, is
// dropped as it arrives. So input of any size, a pipe with no line end
// included, holds a bounded amount of memory, and each byte is looked at
// once.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kf {

class LineSplitter {
  public:
    // A terminal keeps about this much of a typed line.
    static constexpr std::size_t most_kept = 4096;

    // `ends`: the bytes that end a line.
    explicit LineSplitter(std::string_view ends = "\n") : ends_(ends) {}

    void feed(std::string_view bytes);

    struct Line {
        std::string text;  // without its end, and without a "\r" before it
        char end;          // the byte that ended it
    };
    // The oldest whole line; nullopt while none has ended.
    std::optional<Line> take_line();
    // What came after the last line end (none may be left), taken whole.
    std::string take_rest();
    // The oldest byte, for key waits that take input raw.
    std::optional<char> take_byte();

    bool empty() const { return head_ == pending_.size(); }
    // The memory the text held takes now, for the tests of the bound.
    std::size_t held() const { return pending_.capacity(); }

  private:
    void keep(std::string_view bytes);
    void compact();

    std::string ends_;
    std::string pending_;              // bytes kept from `head_` on
    std::size_t head_ = 0;             // the first byte not taken yet
    std::deque<std::size_t> ends_at_;  // where the whole lines in `pending_` end
    std::size_t open_length_ = 0;      // bytes kept of the line that has not ended
    bool dropping_ = false;            // the open line is past its limit
};

}  // namespace kf
