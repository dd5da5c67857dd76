/*
 * Runs the menu one pass at a time against a terminal with scripted key presses, then reads back
 * what was printed, its colours, the clears, the sleeps and the opened addresses. Game state is
 * set before the pass, because the pass draws from it. Tests with several cases give each one a
 * fresh terminal, so that text or clears of one case can't satisfy the next. Where a key opens a
 * screen, that screen takes further presses from the same script.
 */
#include "app/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/feed.h"
#include "shell/state.h"
#include "support/fresh_game.h"
#include "support/scoped_site.h"

namespace kf {
namespace {

using test::Keys;
using test::ScriptedTerminal;

const std::string menu_title = "请选择想要游玩的章节:";
const std::string up_to_date = "已是最新版本";
const std::string newer_version = "发现更新版本(请前往官网更新!)";
const std::string saved_notice = "./file/userdata.txt修改已生效:";
const std::string achievements_title = "成就列表(3)";

// The menu is still on screen: no key of the pass opened anything.
void expect_menu_stays(const ScriptedTerminal& console, const test::FreshFolder& folder) {
    EXPECT_TRUE(console.shows(menu_title));
    // The one clear is the menu's own; a screen that opened would have added a second.
    EXPECT_EQ(console.clears(), 1);
    EXPECT_EQ(console.total_slept(), Millis(0));
    EXPECT_TRUE(console.opened().empty());
    EXPECT_EQ(folder.read("file/userdata.txt"), "");
}

class Menu : public ::testing::Test, protected test::FreshGame {
  protected:
    void pass() { menu_pass(term); }
};

// Chapter two opens once chapter one stands at 7, and chapter three counts both chapters together:
// 7 and 1 show as 8/16. In the last case, 0 and 1, chapter two stays locked at 0/7 although it has
// progress of its own, because only chapter one counts towards it.
TEST_F(Menu, ChapterLinesFollowTheProgress) {
    const struct {
        int chapter1;
        int chapter2;
        std::vector<std::pair<std::string, Attr>> shown;
    } cases[] = {
        {6,
         0,
         {{"第一章节:矩阵探秘(冒险中)", 0xC},
          {"第二章节:暂未解锁("
           "6"
           "/7)",
           0x8},
          {"第三章节:暂未解锁("
           "6"
           "/16)",
           0x8}}},
        {7,
         1,
         {{"第一章节:矩阵探秘(已通关)", 0xA},
          {"第二章节:管道追踪(已通关)", 0xA},
          {"第三章节:暂未解锁("
           "8"
           "/16)",
           0x8}}},
        {7,
         0,
         {{"第一章节:矩阵探秘(已通关)", 0xA},
          {"第二章节:管道追踪(冒险中)", 0xC},
          {"第三章节:暂未解锁("
           "7"
           "/16)",
           0x8}}},
        {0,
         1,
         {{"第一章节:矩阵探秘(冒险中)", 0xC},
          {"第二章节:暂未解锁("
           "0"
           "/7)",
           0x8},
          {"第三章节:暂未解锁("
           "1"
           "/16)",
           0x8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter1) + "/" + std::to_string(c.chapter2));
        ScriptedTerminal console;
        console.press("");
        cs[1] = c.chapter1;
        cs[2] = c.chapter2;
        menu_pass(console);
        for (const auto& [text, attribute] : c.shown) {
            EXPECT_EQ(console.attribute_of(text), attribute) << text;
        }
        // The colour must be back at 0x7, or whatever is printed next would take on that of the
        // last line.
        EXPECT_EQ(console.attribute(), 0x7);
    }
}

TEST_F(Menu, HintsAndVersionLineInTheirColours) {
    term.press("");
    pass();
    const std::pair<std::string, Attr> shown[] = {
        {menu_title, 0x8},
        {"成就列表:按下数字9查看", 0x7},
        {"按字母S进入阿棠的良心商店!", 0x6},
        {"想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!", 0x9},
        {"冷知识:按下Ctrl+E即可进入控制台!", 0xE},
        {up_to_date, 0xE},
    };
    for (const auto& [text, attribute] : shown)
        EXPECT_EQ(term.attribute_of(text), attribute) << text;
    const std::vector<std::string> lines = term.lines();
    ASSERT_EQ(lines.size(), 14U);
    EXPECT_EQ(lines[7], "");   // after the shop's hint
    EXPECT_EQ(lines[12], "");  // after the save hint's two lines
    EXPECT_EQ(lines[13], up_to_date);
    EXPECT_TRUE(term.output().ends_with(up_to_date + "\n"));
    EXPECT_FALSE(term.shows(newer_version));
}

TEST_F(Menu, NewsShowsTheUpdateLineInRedInsteadOfUpToDate) {
    announce_news();
    term.press("");
    pass();
    EXPECT_EQ(term.attribute_of(newer_version), 0xC);
    EXPECT_TRUE(term.output().ends_with(newer_version + "\n\n"));  // and an empty line
    EXPECT_FALSE(term.shows(up_to_date));
}

TEST_F(Menu, SaveKeyWritesTheCodeAndConfirmsIt) {
    coin = 40;
    cs[1] = 3;
    term.press("0");
    pass();
    EXPECT_EQ(folder.read("file/userdata.txt"), "Ec000");
    EXPECT_EQ(term.attribute_of(saved_notice + "Ec000"), 0x4);
    EXPECT_EQ(term.sleeps(), std::vector<Millis>{Millis(1000)});
    EXPECT_EQ(term.attribute(), 0x7);
}

TEST_F(Menu, SaveThatCannotBeWrittenShowsTheCodeInRedAndNoConfirmation) {
    // A plain file takes the name of the folder, so file/userdata.txt can't be created under it.
    folder.write("file", "in the way");
    coin = 40;
    cs[1] = 3;
    term.press("0");
    pass();
    EXPECT_FALSE(term.shows(saved_notice));
    EXPECT_EQ(term.attribute_of("Ec000"), 0xC);
    EXPECT_EQ(term.sleeps(), std::vector<Millis>{Millis(1000)});
    EXPECT_EQ(term.attribute(), 0x7);
}

TEST_F(Menu, KeysThatOpenNothingLeaveTheMenuAsItWas) {
    // The numpad's digits have other key codes than the digit row, E and Z do nothing here without
    // Ctrl, and 2 meets a locked chapter.
    const Keys presses[] = {
        Keys{vk::numpad0},     Keys{vk::numpad0 + 9}, Keys{vk::numpad0 + 1},
        Keys{vk::numpad0 + 2}, Keys::of("2"),         Keys::of("Q"),
        Keys::of("E"),         Keys::of("Z"),         Keys{},
    };
    for (const Keys& keys : presses) {
        reset_state();
        // One short of the 7 that opens chapter two.
        cs[1] = 6;
        ScriptedTerminal console;
        console.press(test::Press{keys, {}});
        menu_pass(console);
        expect_menu_stays(console, folder);
    }
}

TEST_F(Menu, ScreenKeysClearTheMenuAndOpenTheirScreen) {
    const struct {
        const char* keys;
        int chapter1;
        const char* shown;  // what the screen draws, where it is built
    } cases[] = {
        {"1", 0, "第一关:初探矩阵"},   {"2", 7, ""}, {"C", 0, ""},
        {"^Z", 0, "按任意键返回首页"}, {"S", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_state();
        // Only the 2 needs progress: with 7 chapter two is open, and the key that did nothing at 6
        // now leaves the menu.
        cs[1] = c.chapter1;
        ScriptedTerminal console;
        console.press(c.keys);
        // A screen may go on waiting for keys or typed lines the script has not got.
        try {
            menu_pass(console);
        } catch (const test::ScriptExhausted&) {
        } catch (const GameEnd&) {
        }
        // One clear is the menu's and at least one more the opened screen's, after which shows()
        // no longer finds the title.
        EXPECT_GE(console.clears(), 2);
        EXPECT_FALSE(console.shows(menu_title));
        if (*c.shown != '\0') {
            EXPECT_TRUE(console.shows(c.shown));
        }
    }
}

TEST_F(Menu, GOpensTheDownloadPageOverTheMenu) {
    term.press("G");
    pass();
    EXPECT_EQ(term.opened(), std::vector<std::string>{site_address(download_path)});
    EXPECT_TRUE(term.shows(menu_title));
    EXPECT_EQ(term.clears(), 1);
}

TEST_F(Menu, GWithoutAWebsiteOpensNothing) {
    // Named, so that it lives until the test ends; a temporary would be gone before pass() runs.
    const test::ScopedSite no_site("");
    term.press("G");
    pass();
    EXPECT_TRUE(term.opened().empty());
    EXPECT_TRUE(term.shows(menu_title));
}

TEST_F(Menu, NineAndSaveTogetherSaveFirstThenShowTheAchievements) {
    term.press("09").press("");
    pass();
    EXPECT_EQ(folder.read("file/userdata.txt"), "A0000");
    const std::string shown = term.output();
    // A missing notice makes find() return npos, the largest value, and fails here. A missing
    // title would pass for the same reason, so the next line checks it by itself.
    EXPECT_LT(shown.find(saved_notice), shown.find(achievements_title));
    EXPECT_TRUE(term.shows(achievements_title));
}

TEST_F(Menu, ShopOpensAfterTheAchievementsOnlyIfSIsStillHeld) {
    // S is down when 9 opens the achievements but released by the second press, so no shop
    // follows.
    term.press("9S").press("");
    pass();
    EXPECT_TRUE(term.shows(achievements_title));

    // The shop clears the screen before it draws itself; what it does after
    // that is its own business, a wait for a key included.
    ScriptedTerminal held;
    held.press("9S").press("S");
    try {
        menu_pass(held);
    } catch (const test::ScriptExhausted&) {
    }
    // output() keeps all that was printed while shows() forgets what a clear removed, so the two
    // lines together say the achievements were drawn and then wiped.
    EXPECT_NE(held.output().find(achievements_title), std::string::npos);
    EXPECT_FALSE(held.shows(achievements_title));
}

TEST_F(Menu, CtrlEOpensTheSettingsConsole) {
    term.press("^E").press("B");
    pass();
    EXPECT_TRUE(term.shows("控制台(第1页)"));
    // Both presses were used up: ^E by the menu and B by the console it opened.
    EXPECT_EQ(term.presses_left(), 0U);
}

}  // namespace
}  // namespace kf
