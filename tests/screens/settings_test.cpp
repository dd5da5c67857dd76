/*
 * Plays key presses into the console, ctrl, and checks the values in the global array c, the page
 * left on the screen and the notices opened. The first page takes 1 to 3 for the difficulty, D for
 * the second page and T for a new login; the second takes 1 and 0, Y and N for two switches and A
 * to go back. B leaves from either page, and the script has to provide it, since ctrl otherwise
 * goes on asking for keys. Choices outlive a call of ctrl, so loops over several rows reset the
 * state before each one.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "screens/screens.h"
#include "shell/state.h"
#include "support/fresh_game.h"

namespace kf {
namespace {

using test::ScriptedTerminal;

const std::string first_page = "控制台(第1页)";
const std::string second_page = "控制台(第2页)";
const std::string selected = "(已选择)";
const std::string easy = "1.简单模式";
const std::string normal = "2.普通模式";
const std::string hard = "3.困难模式";
// Title and text of the notice, paired so that they compare directly with an entry of notices().
const std::pair<std::string, std::string> not_built{"该功能暂未实现,敬请期待!", "敬请期待"};

class Settings : public ::testing::Test, protected test::FreshGame {
  protected:
    // Runs the console on the presses and leaves it with B.
    void run(std::vector<std::string> presses) {
        for (const std::string& keys : presses) term.press(keys);
        term.press("B");
        ctrl(term);
        // Had an earlier key left the console, the closing B would still be queued.
        EXPECT_EQ(term.presses_left(), 0U);
    }
};

TEST_F(Settings, FirstPageShowsEveryLineInItsColourWithTheMarkOnNormal) {
    // With B as the only key, this is the page as a fresh state draws it.
    run({});
    const std::vector<std::string> lines = term.lines();
    EXPECT_EQ(lines.size(), 11U);
    const std::pair<std::string, Attr> shown[] = {
        {first_page, 0x8},
        {normal + selected, 0xE},
        {"4.噩梦模式(未开发)", 0x5},
        {"D->", 0x9},
    };
    for (const auto& [text, attribute] : shown)
        EXPECT_EQ(term.attribute_of(text), attribute) << text;
    EXPECT_EQ(lines[1], easy);
    EXPECT_EQ(lines[3], hard);
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[8], "");
    // The colour is back at the default, so the last coloured line does not tint what is printed
    // next.
    EXPECT_EQ(term.attribute(), 0x7);
}

TEST_F(Settings, DigitKeysChooseTheDifficultyAndMoveTheMark) {
    const struct {
        const char* key;
        int difficulty;
        std::string marked;
        Attr attribute;
    } cases[] = {{"1", 1, easy, 0xA}, {"2", 2, normal, 0xE}, {"3", 3, hard, 0xC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Without it the choice of the previous row would still be set when the next console
        // opens.
        reset_state();
        ScriptedTerminal console;
        console.press(c.key).press("B");
        ctrl(console);
        // Qualified because the loop variable c hides the global array of that name.
        EXPECT_EQ(kf::c[1], c.difficulty);
        EXPECT_EQ(console.attribute_of(c.marked + selected), c.attribute);
        // First and last find agree only if the mark stands once; the check above rules out that
        // both are npos.
        EXPECT_EQ(console.screen().find(selected), console.screen().rfind(selected));
        EXPECT_TRUE(console.notices().empty());
    }
}

TEST_F(Settings, KeysOfNoMeaningOnTheFirstPageOpenTheNoticeAndChangeNothing) {
    // 0 and Y do have a meaning on the second page, so they show that its keys are not taken here.
    // The empty string is a press that names no key.
    for (const char* keys : {"4", "A", "Z", "0", "Y", ""}) {
        SCOPED_TRACE(keys);
        reset_state();
        ScriptedTerminal console;
        console.press(keys).press("B");
        ctrl(console);
        EXPECT_EQ(console.notices(), (std::vector{not_built}));
        // The values after reset_state: difficulty 2 and both switches at 0.
        EXPECT_EQ((std::vector{c[1], c[2], c[3]}), (std::vector{2, 0, 0}));
        EXPECT_TRUE(console.shows(first_page));
    }
}

TEST_F(Settings, SecondPageKeysSetTheSwitches) {
    const struct {
        std::vector<std::string> presses;
        int stories;
        int names;
        const char* stories_line;
        const char* names_line;
    } cases[] = {
        {{"D", "1"}, 1, 0, "目前状态:不显示剧情", "目前状态:只显示已通过的关卡"},
        {{"D", "1", "0"}, 0, 0, "目前状态:显示剧情", "目前状态:只显示已通过的关卡"},
        {{"D", "Y"}, 0, 1, "目前状态:显示剧情", "目前状态:显示所有关卡"},
        {{"D", "Y", "N"}, 0, 0, "目前状态:显示剧情", "目前状态:只显示已通过的关卡"},
    };
    for (const auto& expected : cases) {
        reset_state();
        ScriptedTerminal console;
        for (const std::string& keys : expected.presses) console.press(keys);
        console.press("B");
        ctrl(console);
        EXPECT_EQ(c[2], expected.stories);
        EXPECT_EQ(c[3], expected.names);
        EXPECT_EQ(c[1], 2);
        EXPECT_EQ(console.lines().at(2), expected.stories_line);
        EXPECT_EQ(console.lines().at(4), expected.names_line);
        EXPECT_EQ(console.attribute_of(expected.names_line), 0xC);
    }
}

TEST_F(Settings, OfKeysHeldTogetherTheFirstInOrderActs) {
    const struct {
        std::vector<std::string> presses;
        std::array<int, 3> settings;  // c[1], c[2], c[3]
        // A reference is enough, as it names one of the page constants above, which outlive the
        // table.
        const std::string& page;      // the page left from with B
    } cases[] = {
        {{"3D"}, {3, 0, 0}, first_page},       {{"DB"}, {2, 0, 0}, second_page},
        {{"D", "01"}, {2, 0, 0}, second_page}, {{"D", "1Y"}, {2, 1, 0}, second_page},
        {{"D", "YN"}, {2, 0, 1}, second_page}, {{"D", "AB"}, {2, 0, 0}, first_page},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.presses.back());
        reset_state();
        ScriptedTerminal console;
        for (const std::string& keys : expected.presses) console.press(keys);
        console.press("B");
        ctrl(console);
        // Shows that the B held together with D or A did not leave, since the separate B would
        // then be left over.
        EXPECT_EQ(console.presses_left(), 0U);
        EXPECT_EQ((std::array{c[1], c[2], c[3]}), expected.settings);
        EXPECT_TRUE(console.shows(expected.page));
    }
}

TEST_F(Settings, EachPageKeepsItsOwnKeys) {
    // D and unknown keys on the second page only redraw it; A goes back.
    run({"D", "D", "Q", "4"});
    EXPECT_TRUE(term.shows(second_page));
    // On the first page 4 opens the notice; here it must not.
    EXPECT_TRUE(term.notices().empty());
    EXPECT_EQ(term.lines().at(5), "");
    EXPECT_EQ(term.attribute_of("A<-"), 0x9);
}

TEST_F(Settings, AGoesBackToTheFirstPage) {
    run({"D", "A"});
    EXPECT_TRUE(term.shows(first_page));
}

TEST_F(Settings, EveryEntryStartsOnTheFirstPage) {
    // The first call uses D and B and so leaves from the second page. The empty press is kept for
    // the second call, where it opens the notice, as only the first page does; after that the
    // script is exhausted and throws.
    term.press("D").press("B").press("");
    ctrl(term);
    EXPECT_THROW(ctrl(term), test::ScriptExhausted);
    EXPECT_TRUE(term.shows(first_page));
    EXPECT_EQ(term.notices(), (std::vector{not_built}));
}

TEST_F(Settings, TRunsTheWholeLoginAgainAndLeaves) {
    // Set to something other than the default 2, so that the check for 3 below proves the login
    // leaves the difficulty alone.
    set_difficulty(3);
    // No B is queued: ctrl has to return by itself once the login is done.
    term.press("T").type("Zg73a 0");
    ctrl(term);
    // Z is 25 tens of coins; the g and the last a of the code come out as 7 and 1 in cs.
    EXPECT_EQ(coin, 250);
    EXPECT_EQ(cs[1], 7);
    EXPECT_EQ(cs[2], 1);
    EXPECT_EQ(ly, 0);
    EXPECT_EQ(c[1], 3);
    EXPECT_TRUE(term.cursor_visible());
    EXPECT_TRUE(term.output().find("是否允许游戏访问您的网络?(0否/1是)") != std::string::npos);
}

}  // namespace
}  // namespace kf
