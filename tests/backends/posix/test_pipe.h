// Pipes that stand in for the terminal's input in the tests of its readers.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "os/posix/whole_file.h"

namespace kf::posix {

// A pipe the test writes into itself, a little at a time (less than the
// pipe holds).
class TestPipe {
  public:
    TestPipe() {
        if (::pipe(fds_) != 0) std::abort();
    }
    ~TestPipe() {
        ::close(fds_[0]);
        if (fds_[1] >= 0) ::close(fds_[1]);
    }
    TestPipe(const TestPipe&) = delete;
    TestPipe& operator=(const TestPipe&) = delete;

    void write(std::string_view bytes) {
        if (!write_all(fds_[1], bytes)) std::abort();
    }
    void close_input() {
        ::close(fds_[1]);
        fds_[1] = -1;
    }
    int output() const { return fds_[0]; }

  private:
    int fds_[2];
};

// A pipe that a thread of its own writes into, as a script piped into the
// game does.
class WrittenPipe {
  public:
    explicit WrittenPipe(std::string bytes) {
        if (::pipe(fds_) != 0) std::abort();
        writer_ = std::thread([this, bytes = std::move(bytes)] {
            write_all(fds_[1], bytes);
            ::close(fds_[1]);
        });
    }
    ~WrittenPipe() {
        ::close(fds_[0]);  // a writer still writing fails and ends
        writer_.join();
    }
    WrittenPipe(const WrittenPipe&) = delete;
    WrittenPipe& operator=(const WrittenPipe&) = delete;
    int output() const { return fds_[0]; }

  private:
    int fds_[2];
    std::thread writer_;
};

}  // namespace kf::posix
