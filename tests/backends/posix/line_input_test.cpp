#include "backends/posix/line_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "os/posix/whole_file.h"

namespace kf::posix {
namespace {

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

}  // namespace
}  // namespace kf::posix
