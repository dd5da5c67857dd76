/*
 * Runs a real child program through run_to_file and checks both the result and the file that takes
 * its output. The fixture puts old text into that file before each test, so every check of its
 * content also shows that the old text is gone.
 */
#include "console/win32/spawn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/win32/wide.h"
#include "console/win32/windows_api.h"

namespace kf::win32 {
namespace {

// The child program that the test build puts beside the test binary.
std::wstring echo_args() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    // The last separator is kept, so the program name can be appended directly.
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + L"kf_echo_args.exe";
}

class RunToFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::wstring folder(MAX_PATH, L'\0');
        folder.resize(GetTempPathW(MAX_PATH, folder.data()));
        // The process id keeps test processes that run at the same time from sharing a file.
        output_ =
            std::filesystem::path(folder) / ("kf_run_" + std::to_string(GetCurrentProcessId()));
        // The unnamed stream closes at the end of this statement, before a child is started.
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
    // These are hard to quote: an empty argument, inner quotes, and a final backslash that could
    // escape a closing quote.
    const std::vector<std::wstring> arguments = {
        L"plain",    L"two words",   L"", LR"(say "hi")", LR"(C:\My Games\)",
        LR"(a\\"b)", L"=http,https",
    };
    std::vector<std::wstring> command = {echo_args()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string expected;
    for (const std::wstring& argument : arguments) expected += narrow(argument) + "\n";

    // The expected result is 7, the arguments without the program itself.
    EXPECT_EQ(run_to_file(command, file(), Millis(60000)), arguments.size());
    EXPECT_EQ(written(), expected);
}

TEST_F(RunToFile, AProgramThatCannotRunLeavesTheFileEmpty) {
    EXPECT_EQ(run_to_file({L"kf_no_such_program.exe"}, file(), Millis(60000)), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(output_));
    EXPECT_EQ(written(), "");
}

TEST_F(RunToFile, AChildPastTheTimeLimitIsEndedAndCountsAsFailed) {
    // With a limit of zero the test need not wait for the hanging child.
    EXPECT_EQ(run_to_file({echo_args(), L"--hang"}, file(), Millis(0)), std::nullopt);
    EXPECT_EQ(written(), "");
}

}  // namespace
}  // namespace kf::win32
