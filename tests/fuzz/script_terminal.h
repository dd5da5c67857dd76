// A terminal for fuzz targets that run a whole screen: the lines typed come
// from the input, every key wait is answered at once, and what the screen
// writes is kept for the target's checks.
#pragma once

#include <deque>
#include <string>

#include "null_terminal.h"

namespace kf::fuzz {

class ScriptTerminal : public NullTerminal {
  public:
    // Each line of the text is one typed line.
    explicit ScriptTerminal(const std::string& typed) {
        std::size_t from = 0;
        for (std::size_t end; (end = typed.find('\n', from)) != std::string::npos; from = end + 1) {
            lines_.push_back(typed.substr(from, end - from));
        }
        if (from < typed.size()) lines_.push_back(typed.substr(from));
    }

    void write(std::string_view text) override { written.append(text); }
    void clear() override { ++clears; }
    void wait_key() override { ++waits; }
    std::optional<std::string> read_line() override {
        if (lines_.empty()) return std::nullopt;
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }

    std::string written;
    int clears = 0;
    int waits = 0;

  private:
    std::deque<std::string> lines_;
};

}  // namespace kf::fuzz
