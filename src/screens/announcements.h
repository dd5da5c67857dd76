// The announcement pages: two GBK files in strings/ that the game shows but
// never writes. They come from outside the game, so nothing in them may act
// on the terminal.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/terminal.h"

namespace kf {

// Bytes read of each file at most: a page is cut there, so that no file,
// however large, stalls the game or fills its memory.
constexpr std::size_t notice_limit = 64 * 1024;

// Bytes of the page text shown as its header, in blue.
constexpr std::size_t notice_header_bytes = 17;

// The folder the pages are read from: ./strings when it holds either page,
// otherwise the one installed with the program.
std::filesystem::path notice_folder();

// The page text of notice1.jvq (n 1) or notice2.jvq (any other n): the lines
// of the file, each ended by "\n" whether the file ended it with "\r\n", "\n"
// or nothing; empty when the file cannot be read.
std::string notice_in(int n);

// One page text as the viewer shows it: the header, a line break, the body
// with its markup. Leaves the attribute at 0x7.
void show_notice_page(Terminal& console, std::string_view page);

}  // namespace kf
