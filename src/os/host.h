// What the game asks of the operating system besides the terminal: decoding
// its double-byte code page, where its own program file lies, and the
// languages of the user's interface. Each platform defines these once, in
// src/os/posix and src/os/win32 (the C library's iconv on POSIX, the
// system's code-page conversion on Windows).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// The mark shown for bytes that are no character of the code page.
constexpr char32_t replacement_mark = 0xFFFD;

// One character of the game's code page (GBK, code page 936): its code point,
// or replacement_mark for a byte that starts no character, and the bytes it
// took (1 or 2).
struct CodePageChar {
    char32_t code;
    int bytes;
    bool operator==(const CodePageChar&) const = default;
};

// Splits GBK text into its characters. A byte that starts no character, or a
// lead byte without a trail byte that completes it, is one replacement mark,
// and decoding goes on at the next byte.
std::vector<CodePageChar> decode_code_page(std::string_view gbk);

// The program file that is running, or an empty path when the system cannot
// tell. On POSIX systems the system's own answer (/proc/self/exe on Linux,
// _NSGetExecutablePath on macOS, the KERN_PROC_PATHNAME sysctl on FreeBSD),
// else the program's name as started (note_program_argument) found through
// PATH; symbolic links resolved.
std::filesystem::path program_file();

// The program's name as it was started (argv[0]), for systems that cannot
// tell the program file otherwise. Called once, first thing in main.
void note_program_argument(const char* argument);

// Where a program started by the name `argument` lies, as a shell finds it:
// a name with a slash from `folder`, one without through the folders of
// `path_variable` (an empty entry being `folder`), the first executable
// regular file; its real path, or an empty path when there is none. POSIX
// only.
std::filesystem::path program_from_argument(std::string_view argument, const char* path_variable,
                                            const std::filesystem::path& folder);

// The home folder the system's account database gives the user running the
// game, or an empty path when it names none (no such account, no folder).
// POSIX only: a game on Windows plays where it is unpacked.
std::filesystem::path account_home();

// The user's interface languages as the system lists them, first choice first
// ("en-US", "zh-CN"): Windows' display languages; none on POSIX, where the
// locale's variables say it.
std::vector<std::string> system_languages();

}  // namespace kf
