#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "ansi/frame.h"
#include "ansi/notice_box.h"
#include "ansi/palette.h"
#include "backends/posix/encoding.h"
#include "os/posix/whole_file.h"

namespace kf::ansi {
namespace {

using posix::double_byte_code_page;
using posix::encoder_to;
using posix::Recoder;
using posix::whole_to_utf8;

TEST(Palette, WindowsAttributesAreTheirAnsiColours) {
    // ANSI: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
    const struct {
        Attr attribute;
        const char* sgr;
    } cases[] = {
        {0x0, "\x1b[30m"}, {0x1, "\x1b[34m"}, {0x2, "\x1b[32m"}, {0x3, "\x1b[36m"},
        {0x4, "\x1b[31m"}, {0x5, "\x1b[35m"}, {0x6, "\x1b[33m"}, {0x7, "\x1b[37m"},
        {0x8, "\x1b[90m"}, {0x9, "\x1b[94m"}, {0xA, "\x1b[92m"}, {0xB, "\x1b[96m"},
        {0xC, "\x1b[91m"}, {0xD, "\x1b[95m"}, {0xE, "\x1b[93m"}, {0xF, "\x1b[97m"},
    };
    for (const auto& c : cases) EXPECT_EQ(sgr_for(c.attribute), c.sgr) << c.attribute;
}

TEST(Codeset, DoubleByteCodePagesAreKnownByName) {
    const struct {
        const char* codeset;
        bool double_byte;
    } cases[] = {{"GBK", true},     {"gbk", true},    {"GB2312", true},
                 {"GB18030", true}, {"UTF-8", false}, {"ANSI_X3.4-1968", false},
                 {"", false},       {"BIG5", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(double_byte_code_page(c.codeset).has_value(), c.double_byte) << c.codeset;
    }
}

// "翠鸟迷途记", and "新" with "·", in UTF-8 and in GBK.
const std::string title_utf8 = "\xe7\xbf\xa0\xe9\xb8\x9f\xe8\xbf\xb7\xe9\x80\x94\xe8\xae\xb0";
const std::string title_gbk = "\xb4\xe4\xc4\xf1\xc3\xd4\xcd\xbe\xbc\xc7";
const std::string new_dot_utf8 = "\xe6\x96\xb0\xc2\xb7";
const std::string new_dot_gbk = "\xd0\xc2\xa1\xa4";

TEST(Recoder, WritesGbkAndReadsItBack) {
    Recoder to_gbk("GBK", "UTF-8");
    ASSERT_TRUE(to_gbk.ok());
    EXPECT_EQ(to_gbk.convert("ab " + title_utf8 + new_dot_utf8), "ab " + title_gbk + new_dot_gbk);
    Recoder from_gbk("UTF-8", "GBK");
    EXPECT_EQ(from_gbk.convert(title_gbk + "7"), title_utf8 + "7");
}

TEST(Recoder, TypedLineEndingInALoneLeadByteKeepsItAsABrokenCharacter) {
    const struct {
        std::string gbk;
        std::string utf8;
    } cases[] = {
        {title_gbk + "\xb4", title_utf8 + "?"},
        {"\xb4", "?"},  // a word of its own, which the prompt answers
        {"A0000", "A0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(whole_to_utf8(c.gbk, "GBK"), c.utf8);
}

TEST(Recoder, ABrokenUtf8LeadByteIsOneMarkAndTheTextAfterItStays) {
    // Found by fuzzing: a broken lead took the bytes after it along, so the
    // text came out differently when cut before them.
    const std::string broken = "\xb4\xe4\xc4\xbc\xc7";
    Recoder whole("GBK", "UTF-8");
    std::string at_once = whole.convert(broken);
    at_once += whole.finish();
    EXPECT_EQ(at_once, "????");
    Recoder cut("GBK", "UTF-8");
    std::string in_two = cut.convert(broken.substr(0, 3));
    in_two += cut.convert(broken.substr(3));
    in_two += cut.finish();
    EXPECT_EQ(in_two, at_once);
    Recoder to_gbk("GBK", "UTF-8");
    EXPECT_EQ(to_gbk.convert(std::string("\xe4") + "AB"), "?AB");
    // Also found by fuzzing: an overlong form cut after its lead byte.
    Recoder overlong("GBK", "UTF-8");
    std::string cut_after_lead = overlong.convert("\xc0");
    cut_after_lead += overlong.convert("\xa0x");
    EXPECT_EQ(cut_after_lead, "??x");
    EXPECT_EQ(to_gbk.convert("\xc0\xa0x"), "??x");
}

TEST(Recoder, CharacterCutBetweenPiecesComesOutWhole) {
    Recoder to_gbk("GBK", "UTF-8");
    std::string out;
    for (char byte : title_utf8) out += to_gbk.convert(std::string(1, byte));
    EXPECT_EQ(out, title_gbk);
}

TEST(Recoder, WhatTheTargetCannotShowBecomesAQuestionMark) {
    Recoder to_gbk("GBK", "UTF-8");
    EXPECT_EQ(to_gbk.convert("a\xf0\x9f\x98\x80"
                             "b"),
              "a?b");  // an emoji
    Recoder from_gbk("UTF-8", "GBK");
    EXPECT_EQ(from_gbk.convert("a\xff"
                               "b"),
              "a?b");
}

// A frame written into a pipe, read back as the terminal would get it.
class FrameOnPipe : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(pipe(fds), 0);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
    }
    void TearDown() override {
        close(fds[0]);
        close(fds[1]);
    }
    std::string written() {
        std::string all;
        char buffer[4096];
        for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) all.append(buffer, got);
        return all;
    }
    FrameOutput to_pipe() {
        return [this](std::string_view bytes) { write_all(fds[1], bytes); };
    }
    int fds[2];
};

TEST_F(FrameOnPipe, NothingLeavesBeforeTheFlushThenAllOfItInMarks) {
    Frame frame(to_pipe(), nullptr, true);
    frame.clear();
    frame.attribute(sgr_for(0xE));
    frame.text("ab");
    EXPECT_EQ(written(), "");
    frame.flush();
    EXPECT_EQ(written(), "\x1b[?2026h\x1b[H\x1b[2J\x1b[93mab\x1b[?2026l");
    frame.flush();
    EXPECT_EQ(written(), "");
}

TEST_F(FrameOnPipe, GbkTerminalGetsGbkBytes) {
    Frame frame(to_pipe(), encoder_to("GBK"), false);
    frame.text(title_utf8);
    frame.flush();
    EXPECT_EQ(written(), title_gbk);
}

TEST_F(FrameOnPipe, WholeRedrawIsTheScreenSinceTheLastClear) {
    Frame frame(to_pipe(), nullptr, false);
    frame.text("gone");
    frame.attribute(sgr_for(0x2));
    frame.clear();
    frame.text("kept");
    frame.cursor(false);
    frame.attribute(sgr_for(0x4));
    frame.text("!");
    frame.flush();
    written();
    frame.flush(true);
    // From a cleared screen: the colour in force at the clear, what followed,
    // then the colour and cursor now in force.
    EXPECT_EQ(written(),
              "\x1b[0;37;40m\x1b[H\x1b[2J\x1b[32mkept\x1b[?25l\x1b[31m!\x1b[31m\x1b[?25l");
}

// Every colour sequence in the bytes that resets the colours ("ESC [ m" or
// a 0 among its parameters) sets the console's black background with it;
// none sets another background. Returns the first that does not.
std::string first_off_black(const std::string& bytes) {
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
        const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || bytes[end] != 'm') continue;
        const std::string parameters = ";" + bytes.substr(at + 2, end - at - 2) + ";";
        const bool resets = parameters == ";;" || parameters.find(";0;") != std::string::npos;
        const bool black = parameters.find(";40;") != std::string::npos;
        const bool other_background = parameters.find(";4") != std::string::npos && !black;
        if ((resets && !black) || other_background) return bytes.substr(at, end + 1 - at);
    }
    return "";
}

TEST_F(FrameOnPipe, EveryResetComesBackToTheConsolesBlack) {
    Frame frame(to_pipe(), nullptr, true);
    frame.know_window([] { return std::optional(WindowSize{20, 5}); }, true);
    for (Attr attribute = 0; attribute < 16; ++attribute) {
        frame.clear();
        frame.attribute(sgr_for(attribute));
        frame.text("ab\n");
        frame.flush();
    }
    frame.clear();
    frame.text("wide enough for no window of twenty columns");
    frame.flush();  // the size notice
    frame.flush(true);
    const std::string out = written() + notice_box("text", "cap", {80, 24});
    EXPECT_NE(out.find("\x1b[0;37;40m"), std::string::npos);
    EXPECT_EQ(first_off_black(out), "") << out;
}

TEST(NoticeBox, FramesCaptionAndTextInTheMiddleOfTheWindow) {
    const std::string box = notice_box("text here", "cap", {80, 24});
    // Six lines of 13 columns (9 of text, a blank and a border each side),
    // centred.
    const std::string rule = "+-----------+";
    EXPECT_NE(box.find("\x1b[10;34H" + rule), std::string::npos) << box;
    EXPECT_NE(box.find("\x1b[11;34H| cap       |"), std::string::npos) << box;
    EXPECT_NE(box.find("\x1b[13;34H| text here |"), std::string::npos) << box;
    EXPECT_NE(box.find("\x1b[14;34H|    [ OK ] |"), std::string::npos) << box;
    EXPECT_NE(box.find("\x1b[15;34H" + rule), std::string::npos) << box;
}

TEST(NoticeBox, WideGlyphsTakeTwoColumns) {
    const std::string box = notice_box(title_utf8, "c", {80, 24});
    EXPECT_NE(box.find("| " + title_utf8 + " |"), std::string::npos);
    EXPECT_NE(box.find("| c          |"), std::string::npos);
}

}  // namespace
}  // namespace kf::ansi
