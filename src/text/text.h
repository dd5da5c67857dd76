// UTF-8 text as the game's console sees it: characters taken whole, each
// ASCII character one byte and one column in the game's code page, every
// other character two bytes and two columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kf::text {

// Length in bytes of the UTF-8 character that starts at text[at] (1 for a
// stray byte, so that broken text still advances).
std::size_t char_length(std::string_view text, std::size_t at);

// Bytes the character takes in the game's double-byte code page: 1 or 2.
inline int code_page_bytes(std::string_view character) {
    return static_cast<unsigned char>(character[0]) < 0x80 ? 1 : 2;
}

// Columns the character takes on the console: 1 or 2.
inline int columns(std::string_view character) {
    return code_page_bytes(character);
}

// Characters every terminal and console shows two columns wide: the East
// Asian wide and full-width blocks.
bool is_wide(char32_t code);

// Decodes the character at text[at]; stray bytes decode as themselves.
char32_t decode(std::string_view text, std::size_t at);

// The UTF-8 bytes of a code point.
std::string encode(char32_t code);

}  // namespace kf::text

namespace kf::text {

// Text from outside (typed input) as it may be shown without reaching the
// terminal as commands: a C0 control character or DEL as ^X, the way the
// terminal echoes it; a C1 control character, a broken byte or a code that
// is no character as "?". Every other character is kept as it is.
std::string shown_as_text(std::string_view utf8);

}  // namespace kf::text
