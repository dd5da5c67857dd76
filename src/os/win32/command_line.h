// Command lines for CreateProcessW. Windows hands a program one string; the
// C runtime of the program splits it into arguments by its own rules, so each
// argument is quoted to come out of that split exactly as it went in.
#pragma once

#include <string>
#include <vector>

namespace kf::win32 {

// One argument, quoted only when it needs to be.
std::wstring quote_argument(const std::wstring& argument);

// The arguments, program first, quoted and joined by blanks.
std::wstring command_line(const std::vector<std::wstring>& arguments);

}  // namespace kf::win32
