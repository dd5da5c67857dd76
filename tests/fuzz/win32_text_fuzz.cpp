// The Windows backend's parsers of outside text, built here on POSIX: the
// typed-line splitter gives the same lines however its input is cut, and
// each argument quoted into a command line comes out of the C runtime's
// split of that line exactly as it went in.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/win32/line_reader.h"
#include "fuzz_check.h"
#include "os/win32/command_line.h"

namespace {

using kf::win32::LineReader;

std::vector<std::string> drain(LineReader& reader) {
    std::vector<std::string> lines;
    while (std::optional<std::string> line = reader.line()) lines.push_back(*line);
    return lines;
}

std::vector<std::string> lines_of(const std::string& input, std::size_t cut) {
    LineReader reader;
    std::vector<std::string> lines;
    for (const std::string& piece : {input.substr(0, cut), input.substr(cut)}) {
        reader.feed(piece);
        for (std::string& line : drain(reader)) lines.push_back(std::move(line));
    }
    reader.end();
    for (std::string& line : drain(reader)) lines.push_back(std::move(line));
    for (const std::string& line : lines) FUZZ_CHECK(line.find('\n') == std::string::npos);
    return lines;
}

// The arguments after the program's name as the C runtime splits a command
// line: blanks and tabs part arguments outside quotes; 2n backslashes before
// a quote are n and the quote opens or closes, 2n+1 are n and a literal
// quote; "" inside quotes is a literal quote; other backslashes are literal.
std::vector<std::wstring> runtime_split(const std::wstring& line) {
    std::size_t at = line.find(L' ');
    std::vector<std::wstring> arguments;
    if (at == std::wstring::npos) return arguments;
    for (;;) {
        while (at < line.size() && (line[at] == L' ' || line[at] == L'\t')) ++at;
        if (at >= line.size()) return arguments;
        std::wstring argument;
        bool quoted = false;
        while (at < line.size() && (quoted || (line[at] != L' ' && line[at] != L'\t'))) {
            if (line[at] == L'\\') {
                std::size_t backslashes = 0;
                while (at < line.size() && line[at] == L'\\') ++backslashes, ++at;
                if (at < line.size() && line[at] == L'"') {
                    argument.append(backslashes / 2, L'\\');
                    if (backslashes % 2 == 1) argument += line[at++];
                } else {
                    argument.append(backslashes, L'\\');
                }
            } else if (line[at] == L'"') {
                if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
                    argument += L'"';
                    at += 2;
                } else {
                    quoted = !quoted;
                    ++at;
                }
            } else {
                argument += line[at++];
            }
        }
        arguments.push_back(argument);
    }
}

// Arguments from the bytes: a NUL parts them (no argument can hold one).
std::vector<std::wstring> arguments_of(const std::string& bytes) {
    std::vector<std::wstring> arguments(1);
    for (char byte : bytes) {
        if (byte == '\0') {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<wchar_t>(static_cast<unsigned char>(byte));
        }
    }
    return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> whole = lines_of(input, input.size());
    FUZZ_CHECK(lines_of(input, data[0] % size) == whole);

    const std::vector<std::wstring> arguments = arguments_of(input);
    std::vector<std::wstring> command = {L"program.exe"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    FUZZ_CHECK(runtime_split(kf::win32::command_line(command)) == arguments);
    return 0;
}
