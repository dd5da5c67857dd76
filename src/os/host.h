// What the game asks of the operating system besides the terminal: decoding
// its double-byte code page, and where its own program file lies. Each
// platform defines these once, in src/os/posix and src/os/win32 (the C
// library's iconv on POSIX, the system's code-page conversion on Windows).
#pragma once

#include <filesystem>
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
// tell.
std::filesystem::path program_file();

}  // namespace kf
