/*
 * Runs a real child process through run_to_file and checks what comes back: the exit code, or
 * nullopt on failure, and the child's output in the file. The helper kf_echo_args.exe writes its
 * arguments one to a line and returns their number, or, by its first argument, hangs or reports on
 * a handle. The last test only inspects the argument list for curl.
 */
#include "os/win32/spawn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "os/win32/wide.h"
#include "os/win32/windows_api.h"

namespace kf::win32 {
namespace {

// The child program that the test build puts beside the test binary.
std::wstring echo_args() {
    // GetModuleFileNameW returns the length without the terminator, and resize cuts the buffer to
    // it. The erase keeps the last separator, so the name can be appended directly.
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + L"kf_echo_args.exe";
}

class RunToFile : public ::testing::Test {
  protected:
    // The process id keeps test programs running side by side off each other's file. The old text
    // is there to be lost: a run that did not empty the file first would show it in written().
    void SetUp() override {
        std::wstring folder(MAX_PATH, L'\0');
        folder.resize(GetTempPathW(MAX_PATH, folder.data()));
        output_ =
            std::filesystem::path(folder) / ("kf_run_" + std::to_string(GetCurrentProcessId()));
        std::ofstream(output_) << "what an earlier run left";
    }
    void TearDown() override { std::filesystem::remove(output_); }

    std::string file() const { return narrow(output_.wstring()); }
    std::string written() const {
        std::ifstream in(output_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path output_;
};

TEST_F(RunToFile, TheChildGetsEachArgumentIntactAndItsOutputLandsInTheFile) {
    const std::vector<std::wstring> arguments = {
        L"plain",    L"two words",   L"", LR"(say "hi")", LR"(C:\My Games\)",
        LR"(a\\"b)", L"=http,https",
    };
    std::vector<std::wstring> command = {echo_args()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string expected;
    for (const std::wstring& argument : arguments) expected += narrow(argument) + "\n";

    // The exit code is the count of arguments without the program's own name, so an empty argument
    // that got lost would show here as well as in the text.
    EXPECT_EQ(run_to_file(command, file(), Millis(60000)), arguments.size());
    EXPECT_EQ(written(), expected);
}

// No child ever starts, yet the text from SetUp must be gone: the file is emptied even when the
// start fails.
TEST_F(RunToFile, AProgramThatCannotRunLeavesTheFileEmpty) {
    EXPECT_EQ(run_to_file({L"kf_no_such_program.exe"}, file(), Millis(60000)), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(output_));
    EXPECT_EQ(written(), "");
}

// With a limit of 0 ms the hanging child is overdue at once, so the test does not have to wait.
TEST_F(RunToFile, AChildPastTheTimeLimitIsEndedAndCountsAsFailed) {
    EXPECT_EQ(run_to_file({echo_args(), L"--hang"}, file(), Millis(0)), std::nullopt);
    EXPECT_EQ(written(), "");
}

TEST_F(RunToFile, TheChildInheritsOnlyItsOwnThreeHandles) {
    // Many inheritable handles, so that the last one's number lies above any
    // the child opens of its own.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    std::vector<HANDLE> events;
    for (int i = 0; i < 64; ++i) events.push_back(CreateEventW(&inherit, TRUE, FALSE, nullptr));
    ASSERT_NE(events.back(), nullptr);
    // An inherited handle has the same number in the child, so the child can be given the number
    // as text and look whether it is open there.
    const auto number = reinterpret_cast<std::uintptr_t>(events.back());
    const auto code =
        run_to_file({echo_args(), L"--handle", std::to_wstring(number)}, file(), Millis(60000));
    // The events must stay open until the child has ended, so they are closed only after
    // run_to_file returns, and before the checks.
    for (HANDLE event : events) CloseHandle(event);
    EXPECT_EQ(code, 0UL);
    EXPECT_EQ(written(), "closed\n");
}

// Index 0 is the program, so "-q" has to be at index 1; anywhere later curl would already have
// read the user's configuration file.
TEST(CurlArguments, TheSystemCurlByPathWithoutUserConfigurationAndWithTheSizeLimit) {
    const std::vector<std::wstring> arguments =
        curl_arguments(L"C:\\Windows\\System32\\curl.exe", "http://x/", Millis(5000));
    ASSERT_GE(arguments.size(), 2U);
    EXPECT_EQ(arguments[1], L"-q");  // only taken as the first argument
    const auto limit = std::find(arguments.begin(), arguments.end(), L"--max-filesize");
    ASSERT_NE(limit, arguments.end());
    EXPECT_EQ(*(limit + 1), std::to_wstring(Terminal::most_fetched_bytes));
}

}  // namespace
}  // namespace kf::win32
