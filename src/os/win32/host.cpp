/*
 * Decodes GBK with the system's code-page conversion and asks Windows for the program's path and
 * the display languages. The functions share no state and can be called in any order. Text that
 * cannot be decoded becomes replacement marks; a failed system call gives an empty path or list.
 */
#include "os/host.h"

#include <array>

#include "os/win32/windows_api.h"

namespace kf {
namespace {

constexpr UINT gbk = 936;

// Converts exactly `length` bytes into one character; false when they are
// no character of the code page.
bool one(const char* bytes, int length, char32_t& code) {
    std::array<wchar_t, 4> wide{};
    const int made = MultiByteToWideChar(gbk, MB_ERR_INVALID_CHARS, bytes, length, wide.data(),
                                         static_cast<int>(wide.size()));
    // A failed conversion makes 0 units, and a surrogate pair would make 2; a single unit is the
    // whole code point.
    if (made != 1) return false;
    code = wide[0];
    return true;
}

}  // namespace

std::vector<CodePageChar> decode_code_page(std::string_view text) {
    std::vector<CodePageChar> characters;
    for (std::size_t at = 0; at < text.size();) {
        const char* here = text.data() + at;
        char32_t code = replacement_mark;
        int bytes = 1;
        const bool lead = IsDBCSLeadByteEx(gbk, static_cast<BYTE>(*here)) != 0;
        if (lead && at + 1 < text.size() && one(here, 2, code)) {
            bytes = 2;
        } else if (lead || !one(here, 1, code)) {
            // The mark covers one byte even after a lead byte, so the byte after it is decoded
            // afresh.
            code = replacement_mark;
        }
        characters.push_back({code, bytes});
        at += static_cast<std::size_t>(bytes);
    }
    return characters;
}

std::filesystem::path program_file() {
    std::array<wchar_t, 32768> name{};
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    // A path cut short is reported with the full buffer size as its length, so that counts as
    // failure.
    if (length == 0 || length >= name.size()) return {};
    return std::filesystem::path(std::wstring(name.data(), length));
}

// Windows names the program file itself.
void note_program_argument(const char*) {}

std::vector<std::string> system_languages() {
    ULONG count = 0;
    ULONG length = 0;
    // Without a buffer the call only gives the length needed, in wide characters.
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length)) return {};
    std::wstring names(length, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length)) return {};
    // Names with a NUL after each, and one more at the end; they are ASCII.
    std::vector<std::string> languages;
    std::string name;
    for (const wchar_t unit : names) {
        if (unit == L'\0') {
            // The closing extra NUL ends an empty name, which is skipped.
            if (!name.empty()) languages.push_back(name);
            name.clear();
        } else {
            name += static_cast<char>(unit < 0x80 ? unit : '?');
        }
    }
    return languages;
}

}  // namespace kf
