/*
 * Converts sample texts with widen and narrow and compares the results with UTF-16 built apart
 * from them.
 */
#include "os/win32/wide.h"

#include <gtest/gtest.h>

#include <string>

#include "text/text.h"

namespace kf::win32 {
namespace {

TEST(Wide, TheGamesTextGoesToUtf16AndBackUnchanged) {
    for (const std::string text : {"", "ABC00", "翠鸟迷途记", "该功能暂未实现,敬请期待!"}) {
        const std::wstring wide = widen(text);
        std::wstring by_code_point;
        // One wchar_t per code point is enough here because each sample stays below U+10000.
        for (std::size_t at = 0; at < text.size(); at += text::char_length(text, at)) {
            by_code_point += static_cast<wchar_t>(text::decode(text, at));
        }
        EXPECT_EQ(wide, by_code_point) << text;
        EXPECT_EQ(narrow(wide), text);
    }
}

TEST(Wide, CharactersBeyondTheBasicPlaneBecomeSurrogatePairs) {
    const std::string emoji = "\xf0\x9f\x90\xa6";  // U+1F426
    // 0x1F426 less 0x10000 is 0xF426: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x026, give 0xDC26.
    EXPECT_EQ(widen(emoji), (std::wstring{wchar_t(0xD83D), wchar_t(0xDC26)}));
    EXPECT_EQ(narrow(widen(emoji)), emoji);
}

TEST(Wide, BrokenTextBecomesReplacementCharacters) {
    // The literal is split because b would otherwise count as another hex digit of the escape.
    EXPECT_EQ(widen("a\xff"
                    "b"),
              (std::wstring{L'a', wchar_t(0xFFFD), L'b'}));
    EXPECT_EQ(narrow(std::wstring{L'a', wchar_t(0xD800), L'b'}),
              "a\xef\xbf\xbd"
              "b");
}

}  // namespace
}  // namespace kf::win32
