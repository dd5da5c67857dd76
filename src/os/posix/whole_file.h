// Writing to a descriptor on POSIX, for the files written whole and for the
// terminal's output alike.
#pragma once

#include <string_view>

namespace kf {

// Writes all the bytes to a descriptor, looping on partial and interrupted
// writes; false when it takes no more (a file that is full, a terminal gone).
bool write_all(int file, std::string_view bytes);

}  // namespace kf
