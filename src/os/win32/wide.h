// The game's text is UTF-8; the console and the wide Windows functions speak
// UTF-16. Broken sequences become U+FFFD either way.
#pragma once

#include <string>
#include <string_view>

namespace kf::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace kf::win32
