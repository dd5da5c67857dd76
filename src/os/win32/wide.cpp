/*
 * Converts text between UTF-8 and UTF-16 by calling Windows twice: without a buffer to learn the
 * length, then to fill a string of that size.
 */
#include "os/win32/wide.h"

#include <climits>

#include "os/win32/windows_api.h"

namespace kf::win32 {
namespace {

// The conversion functions count in int; the game's texts are far shorter.
int length_of(std::size_t size) {
    // A plain cast could turn negative, and -1 would make the conversion look for a terminator.
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

}  // namespace

std::wstring widen(std::string_view utf8) {
    // Windows treats a length of 0 as an error.
    if (utf8.empty()) return {};
    const int in = length_of(utf8.size());
    const int out = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(out), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, wide.data(), out);
    return wide;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int in = length_of(utf16.size());
    const int out = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(out), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, bytes.data(), out, nullptr, nullptr);
    return bytes;
}

}  // namespace kf::win32
