/*
 * Walks UTF-8 one character at a time. The lead byte promises a length, `char_length` falls back
 * to 1 when the bytes after it do not keep the promise, and `decode` and `shown_as_text` go by
 * that result. A length of 1 thus means ASCII or a broken byte, told apart by the value 0x80. Just
 * the form of the bytes is checked on the way, so surrogates and codes past 0x10FFFF are decoded
 * too, and `shown_as_text` turns them away by value.
 */
#include "text/text.h"

#include <algorithm>
#include <iterator>

namespace kf::text {
namespace {

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

std::size_t expected_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

bool is_wide(char32_t code) {
    struct Range {
        char32_t first, last;
    };
    // Both ends of a range belong to it. The middle dot, U+00B7, is in none, so it is not wide
    // here although `columns` counts two for it.
    static constexpr Range wide[] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F},   {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x2FFFD},
        {0x30000, 0x3FFFD},
    };
    return std::any_of(std::begin(wide), std::end(wide), [code](const Range& range) {
        return code >= range.first && code <= range.last;
    });
}

std::size_t char_length(std::string_view text, std::size_t at) {
    const std::size_t length = expected_length(static_cast<unsigned char>(text[at]));
    // A character cut off by the end of the text counts as a stray byte. `at` itself must be
    // inside the text.
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if (!is_continuation(static_cast<unsigned char>(text[at + i]))) return 1;
    }
    return length;
}

char32_t decode(std::string_view text, std::size_t at) {
    const std::size_t length = char_length(text, at);
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) return lead;
    // Indexed by length; the first two entries are fillers, as length 1 has returned already.
    static constexpr unsigned char lead_mask[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t code = lead & lead_mask[length];
    for (std::size_t i = 1; i < length; ++i) {
        // Each following byte adds six bits: E6 96 B0 goes 0x6, 0x196, 0x65B0.
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return code;
}

std::string encode(char32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        // The shift binds before the or: 0xB7 gives 0xC2 here and 0xB7 from the next line.
        bytes += static_cast<char>(0xC0 | code >> 6);
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | code >> 12);
        bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | code >> 18);
        bytes += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

}  // namespace kf::text

namespace kf::text {

std::string shown_as_text(std::string_view utf8) {
    constexpr char32_t delete_char = 0x7F;
    std::string shown;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = char_length(utf8, at);
        const char32_t code = decode(utf8, at);
        // The length matters: C0 9B also decodes to 0x1B, but in two bytes, and so ends as "?"
        // below.
        if (length == 1 && (code < 0x20 || code == delete_char)) {
            shown += '^';
            // Flipping this bit turns 0x03 into "C" and 0x7F into "?", hence ^C and ^?.
            shown += static_cast<char>(code ^ 0x40);
        } else if (length == 1 && code >= 0x80) {
            shown += '?';  // a byte of no character
        } else if (length > 1 &&
                   (code < 0xA0 || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF)) {
            shown += '?';  // C1, or a code that no terminal should take as a character
        } else {
            shown.append(utf8.substr(at, length));
        }
        at += length;
    }
    return shown;
}

}  // namespace kf::text
