#include "text/text.h"

#include <gtest/gtest.h>

namespace kf::text {
namespace {

TEST(ShownAsText, NoControlByteOfOutsideTextIsKept) {
    const struct {
        std::string outside;
        std::string shown;
    } cases[] = {
        {"A0000 \xe7\xbf\xa0", "A0000 \xe7\xbf\xa0"},     // letters and a glyph stay
        {"\x1b[?1049l", "^[[?1049l"},                     // leaves the alternate screen
        {"\x1b]0;title\x07", "^[]0;title^G"},             // sets the window title
        {std::string("\0\x7f\r\t", 4), "^@^?^M^I"},       // every C0 byte and DEL
        {"\xc2\x9bm", "?m"},                              // a C1 CSI in UTF-8
        {"\x9bm\xff", "?m?"},                             // a lone 8-bit CSI, a broken byte
        {"\xc0\x9b\xed\xa0\x80\xf4\x90\x80\x80", "???"},  // overlong ESC, surrogate, past U+10FFFF
        {"\xe7\xbf", "??"},                               // a character cut off
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown_as_text(c.outside), c.shown) << ::testing::PrintToString(c.outside);
    }
}

}  // namespace
}  // namespace kf::text
