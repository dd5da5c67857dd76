/*
 * Writes notice pages as raw bytes into a fresh game folder, queues key presses and runs notice on
 * a scripted terminal. The screen, its colours and the raw output then show how the bytes were
 * decoded and which page was drawn. Files and presses have to be in place before notice is called,
 * since it returns only after it has used up a key that leaves. Two tests ask notice_in and
 * notice_folder directly for the read limit and the choice of folder.
 */
#include "screens/announcements.h"

#include <gtest/gtest.h>

#include <string>

#include "os/host.h"
#include "screens/screens.h"
#include "support/fresh_game.h"

namespace kf {
namespace {

using test::ColourRun;

// The footer and the empty row under its line break.
const std::string footer = "<- A 上一页 | 下一页 D ->\n按任意键返回首页\n";
const std::string header17 = "0123456789abcdefg";  // exactly the header's 17 bytes
const std::string logo_line = "新·翠鸟迷途记";

class Announcements : public ::testing::Test, protected test::FreshGame {
  protected:
    // Opens the viewer on page 1 and leaves it with a key that is no page key.
    void visit() {
        // Queued first, because notice takes its keys from the script while it runs.
        term.press("X");
        notice(term);
    }
    void pages(const std::string& first, const std::string& second) {
        folder.write("strings/notice1.jvq", first);
        folder.write("strings/notice2.jvq", second);
    }
};

// Each file is a byte fixture in GBK; the screen is what the player sees.
TEST_F(Announcements, PagesShowTheirHeaderAndMarkupAndNothingThatActsOnTheTerminal) {
    // The header is cut from the raw bytes, before control bytes are dropped: in the ESC row 14
    // visible characters and 3 dropped ones make up the 17. A text without a final line break
    // gains one, so "abc" gives the header "abc\n".
    const struct {
        const char* what;
        std::string file;
        std::string header;  // shown in blue
        std::string body;    // shown after the header's line
    } cases[] = {
        {"a header of 17 bytes, a blank, a letter", header17 + "h x", header17, "h\nx\n"},
        {"a text shorter than the header is all header", "abc", "abc\n", ""},
        {"an empty file", "", "", ""},
        {"L is the title line", header17 + "aLb", header17, "a" + logo_line + "\nb\n"},
        {"D is 54 blanks, E 49", header17 + "aDb\nEc", header17,
         "a" + std::string(54, ' ') + "b\n" + std::string(49, ' ') + "c\n"},
        {"no markup in the header", "a Lb DE", "a Lb DE\n", ""},
        {"second bytes 0x44, 0x45, 0x4C are no markup", header17 + "\x88\x44\x88\x45\x87\x4c",
         header17, "圖圗嘗\n"},
        {"only single-byte blanks break lines: an ideographic space does not",
         header17 + "a\xa1\xa1"
                    "b",
         header17, "a\u3000b\n"},
        {"a header that would cut a character ends before it", "0123456789abcdef\xb4\xe4\xc4\xf1",
         "0123456789abcdef", "翠鸟\n"},
        {"CR LF and LF both end a line", header17 + "a\r\nb\nc\r\n", header17, "a\nb\nc\n"},
        {"ESC and the rest of C0 and DEL are dropped",
         "\x1b[2J\x1b]0;owned\x07"
         "abcdefgh" +
             std::string("\x01\x7f\t\rx\n"),
         "[2J]0;owned"
         "abc",
         "defghx\n"},
        {"a C1 byte is a lead byte in GBK: it makes a character or a mark",
         header17 + "\x9c\x44\x9b\n\xc2\x9b", header17, "淒？\n聸\n"},
        {"bytes that are no GBK character show a mark", header17 + "a\x80\xff\x81", header17,
         "a？？？\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new terminal for each row keeps the colour runs and raw output apart; the page file is
        // simply overwritten.
        test::ScriptedTerminal console;
        folder.write("strings/notice1.jvq", c.file);
        console.press("X");
        notice(console);
        EXPECT_EQ(console.screen(), c.header + "\n" + c.body + "\n" + footer);
        const std::vector<ColourRun> runs = console.runs_since_clear();
        // Stops here on an empty list, as front() would then be undefined.
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front(), (ColourRun{0x9, c.header + "\n"}));
        const std::string written = console.output();
        // Looks at the raw output, not the screen text. The line feed is left out of the set
        // because line breaks are proper output.
        EXPECT_EQ(written.find_first_of("\x01\x07\t\r\x1b\x7f"), std::string::npos)
            << "a control byte reached the terminal";
    }
}

TEST_F(Announcements, AMissingPageSaysSoAndTheOtherIsShown) {
    folder.write("strings/notice2.jvq", header17 + "two");
    visit();
    EXPECT_EQ(term.screen(), "这一页公告找不到了\nstrings/notice1.jvq\n\n" + footer);
    EXPECT_EQ(term.attribute_of("这一页公告找不到了"), 0xC);
    // Page 1 is where a visit starts, so A turns backwards past the first page and lands on page
    // 2.
    term.press("A").press("X");
    notice(term);
    EXPECT_EQ(term.screen(), header17 + "\ntwo\n\n" + footer);
}

TEST_F(Announcements, AAndDTurnThePagesRoundAndAnyOtherKeyLeaves) {
    pages("page one", "page two");
    // With two pages either key leads to the other page. The last A is queued behind S and has to
    // stay unread, which gives the one press left.
    term.press("A").press("A").press("D").press("D").press("S").press("A");
    notice(term);
    EXPECT_EQ(term.clears(), 5);  // 1, 2, 1, 2, 1; S leaves
    EXPECT_TRUE(term.shows("page one"));
    EXPECT_EQ(term.presses_left(), 1u);
    const std::string shown = term.output();
    std::vector<std::string> order;
    // Collects the pages in the order they were written: "page " is five bytes long, and the three
    // after it are "one" or "two".
    for (std::size_t at = 0; (at = shown.find("page ", at)) != std::string::npos; at += 5) {
        order.push_back(shown.substr(at + 5, 3));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "one", "two", "one"}));
}

TEST_F(Announcements, EachVisitReadsTheFilesAnewAndStartsOnPageOne) {
    pages("first read", "page two");
    term.press("D").press("X");
    notice(term);
    EXPECT_TRUE(term.shows("page two"));
    // The new text stands on page 1 while the last visit ended on page 2, so seeing it proves both
    // the new read and the new start.
    pages("read again", "page two");
    visit();
    EXPECT_TRUE(term.shows("read again"));
}

TEST_F(Announcements, APageIsReadUpToItsLimit) {
    std::string huge(notice_limit + 100, 'x');
    folder.write("strings/notice1.jvq", huge);
    // The closing line break comes on top of the limit, so the result is notice_limit + 1 bytes
    // long.
    EXPECT_EQ(notice_in(1), std::string(notice_limit, 'x') + "\n");
    std::filesystem::create_directories(folder.path() / "strings/notice2.jvq");
    EXPECT_EQ(notice_in(2), "");  // a folder is no page
}

TEST_F(Announcements, StringsHereWinOverTheInstalledOnes) {
    EXPECT_NE(notice_folder(), std::filesystem::path("strings"));
    // An empty second page is enough for the local folder to be chosen; the first page need not
    // exist.
    folder.write("strings/notice2.jvq", "");
    EXPECT_EQ(notice_folder(), std::filesystem::path("strings"));
}

}  // namespace
}  // namespace kf
