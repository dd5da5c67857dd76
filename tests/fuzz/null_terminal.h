// A terminal that shows nothing and reads nothing, for fuzz targets that run
// game code which writes to the console (warnings, waits).
#pragma once

#include "console/terminal.h"
#include "ui/typed_input.h"

namespace kf::fuzz {

class NullTerminal : public Terminal {
  public:
    // The words left of a run's typed lines go with its terminal, so that
    // the next run starts clean.
    ~NullTerminal() override { forget_typed_words(*this); }

    void set_attribute(Attr) override {}
    void write(std::string_view) override {}
    void clear() override {}
    void show_cursor(bool) override {}
    void wait_key() override { throw GameEnd{0}; }
    bool key_down(int) override { return false; }
    void forget_presses() override {}
    bool keys_exact() override { return true; }
    Clock::time_point now() override { return now_; }
    bool was_away() override { return false; }
    void sleep_until(Clock::time_point deadline) override {
        if (deadline > now_) now_ = deadline;
    }
    std::optional<std::string> read_line() override { return std::nullopt; }
    void message_box(std::string_view, std::string_view) override {}
    void open_address(const std::string&) override {}
    bool fetch(const std::string&, const std::string&) override { return false; }

  private:
    Clock::time_point now_{};
};

}  // namespace kf::fuzz
