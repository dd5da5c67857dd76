/*
 * Checks the building of a Windows command line from separate arguments in two ways:
 * quote_argument against the exact text expected, and command_line by letting Windows split its
 * result again, which must give back the same list.
 */
#include "os/win32/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/win32/windows_api.h"

// windows_api.h comes first: shellapi.h needs its types.
#include <shellapi.h>

namespace kf::win32 {
namespace {

// How the program's own C runtime will split the line, as Windows does it.
std::vector<std::wstring> split_by_windows(const std::wstring& line) {
    // CommandLineToArgvW returns a single block with the pointers and the strings in it. The
    // arguments are copied out before LocalFree releases it.
    int count = 0;
    LPWSTR* parts = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> arguments(parts, parts + count);
    LocalFree(parts);
    return arguments;
}

// Backslashes are doubled only where a quote follows. In `a\\"b` the two become four and a fifth
// escapes the quote; the one at the end of `C:\My Games\` is doubled because the closing quote
// comes next; the one in `a\b c` stays single. An empty argument needs its pair of quotes, or it
// would vanish from the line.
TEST(QuoteArgument, QuotesOnlyWhatNeedsIt) {
    const struct {
        std::wstring argument;
        std::wstring quoted;
    } cases[] = {
        {L"--silent", L"--silent"},
        {L"=http,https", L"=http,https"},
        {LR"(C:\Games\data.txt)", LR"(C:\Games\data.txt)"},
        {L"", LR"("")"},
        {L"two words", LR"("two words")"},
        {L"tab\there", L"\"tab\there\""},
        {LR"(say "hi")", LR"("say \"hi\"")"},
        {LR"(C:\My Games\)", LR"("C:\My Games\\")"},
        {LR"(a\\"b)", LR"("a\\\\\"b")"},
        {LR"(a\b c)", LR"("a\b c")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quote_argument(c.argument), c.quoted);
    }
}

// Each list opens with a plain program name, because Windows splits the first argument by simpler
// rules, without backslash escapes.
TEST(CommandLine, ComesApartIntoTheSameArguments) {
    const std::vector<std::vector<std::wstring>> lists = {
        {L"curl.exe", L"--silent", L"--max-time", L"5.000000", L"--",
         L"http://localhost:8000/jvq/data.txt"},
        {L"prog.exe", L"", L"", L"x"},
        {L"prog.exe", LR"(C:\My Games\)", LR"(\\server\share\)", LR"(\")"},
        {L"prog.exe", LR"("quoted")", LR"(a"b"c)", L"\\\\\\\"", L"end\\"},
        {L"prog.exe", L"line\nbreak", L"  leading and trailing  ", L"\x7fe0\x9e1f"},
    };
    for (const auto& arguments : lists) {
        EXPECT_EQ(split_by_windows(command_line(arguments)), arguments);
    }
}

}  // namespace
}  // namespace kf::win32
