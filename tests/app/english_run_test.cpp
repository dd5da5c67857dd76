// The English edition: a new game played through every level of both
// chapters, the screens beside the levels, and save codes that do not care
// which language wrote them. Nothing written on the way, notices included,
// holds a Chinese character.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "app/menu.h"
#include "screens/login.h"
#include "shell/state.h"
#include "support/chapter1_fixture.h"
#include "support/flight_route.h"
#include "support/fresh_game.h"
#include "text/catalogue.h"
#include "text/text.h"

namespace kf {
namespace {

// The wide characters of a text (Chinese characters and full-width signs).
std::string wide_characters(std::string_view text) {
    std::string found;
    for (std::size_t at = 0; at < text.size(); at += text::char_length(text, at)) {
        if (text::is_wide(text::decode(text, at))) {
            found.append(text.substr(at, text::char_length(text, at)));
        }
    }
    return found;
}

void expect_no_chinese(const test::ScriptedTerminal& term) {
    EXPECT_EQ(wide_characters(term.output()), "");
    for (const auto& [text, caption] : term.notices()) {
        EXPECT_EQ(wide_characters(text + caption), "");
    }
}

// From mileage 0 through the four gates (normal mode) to the exit door.
constexpr std::string_view pipe_route =
    ".......W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W.WW....."
    "W..W..W..W..W..W..W..W..W..W.WW.....W..WW....W..W..W..W..W..W..W..W..W..W..W.WWWW........."
    "W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W.WWW.......W..W..W..W..W..W.."
    "W..W..W..W..W..W..W..";

// The pages the game ships, read when the tests start, from the folder they
// start in (a test's own folder comes later).
std::string shipped_page(const char* name) {
    std::ifstream page(std::filesystem::path(KF_TEST_SOURCE_DIR) / ".." / "strings" / name,
                       std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(page), {});
}
const std::string shipped_pages[] = {shipped_page("notice1.jvq"), shipped_page("notice2.jvq")};

class EnglishRun : public ::testing::Test, protected test::FreshGame {
  protected:
    EnglishRun() { set_language("en"); }
    ~EnglishRun() override { set_language(chinese); }

    // One pass of the main menu by the route (test::press_route's spelling).
    void menu(std::string_view route) {
        test::press_route(term, route);
        pass(route);
    }
    void pass(std::string_view route) {
        try {
            menu_pass(term);
        } catch (const test::ScriptExhausted&) {
            ADD_FAILURE() << "still waiting after " << route << ":\n" << term.screen();
        }
        EXPECT_EQ(term.presses_left(), 0U) << route << ":\n" << term.screen();
    }
    void log_in(std::string code, std::string network) {
        term.type(std::move(code));
        term.type(std::move(network));
        read(term);
    }
    void set_difficulty(char digit) { menu(std::string("[^E]") + digit + "B"); }

    // A level of chapter 1 won at its first play: its key in the list, the
    // intro's wait, the route, and the win paid.
    void win_level(int number, std::string_view route) {
        menu(std::string("1") + static_cast<char>('0' + (number + 3) % 10) + "." +
             std::string(route));
        EXPECT_EQ(cs[1], number);
    }
};

TEST_F(EnglishRun, FromANewGameThroughBothChaptersNoChineseIsShown) {
    log_in("A0000", "0");
    set_difficulty('2');
    win_level(1, "SSSDDDDDSDDSSAAASAAAASAAAA.");
    set_difficulty('1');
    win_level(2, "W.T.D.");
    term.type("137");  // 1 chance, three flowers, "Seven Miles of Jasmine"
    win_level(3, "SS.SDDSDDDSDDDDAAAASSSAAAASA.");
    set_difficulty('2');
    win_level(4, "DDE2AK.");
    set_difficulty('1');
    win_level(5, "SSSSSSSWWDDWWDWDDDWWDDDAAASSDSDDWDWDWDDDDSSSSDDDWWWDDDDDSSSDDWWDDWW.");
    win_level(6, "SSSDSSASSDDDDDDDDDDDS.");
    menu("S1.");  // the energy gun for the sixty coins of six wins
    EXPECT_EQ(shop[0], 1);
    set_difficulty('2');
    win_level(7, "SSSDDDSDDDDSDSSDSDSDDSDSDSSDDDDWDSDSDSDSDSDDDDDSSS[^S].");
    term.press("2").press("4").press(test::route_press(pipe_route)).press("X");
    pass("level 8");
    EXPECT_EQ(cs[2], 1);
    EXPECT_NE(term.output().find("Chapter 2: Down the Pipe (in progress)"), std::string::npos);
    EXPECT_NE(term.output().find("You've cleared everything in v1.1.1!"), std::string::npos);
    expect_no_chinese(term);
}

// Both pages of the settings and a key they do not know, the achievements,
// the shop refusing, every command of the terminal and a wrong one, both
// announcement pages, the save.
TEST_F(EnglishRun, TheScreensBesideTheLevelsSpeakEnglish) {
    // The pages the game ships, beside the game as an unpacked game has them.
    folder.write("strings/notice1.jvq", shipped_pages[0]);
    folder.write("strings/notice2.jvq", shipped_pages[1]);
    log_in("A0000", "1");
    menu("[^E]DAXB");
    menu("9.");
    menu("S12.");
    for (const char* word :
         {"/help", "/psw", "/versions", "/compile", "/mods", "/test2-8-1", "/no", "/exit"}) {
        term.type(word);
    }
    menu("CXXXXXXX");
    menu("[^Z]DDX");
    menu("0");
    EXPECT_NE(term.output().find("Save code rules:"), std::string::npos);
    EXPECT_NE(term.output().find("Have fun!"), std::string::npos);
    EXPECT_EQ(term.notices().size(), 1U);
    expect_no_chinese(term);
}

// A save code is the same in every language: one saved in English loads in
// Chinese, and the one saved there loads in English.
TEST_F(EnglishRun, ASaveCodeLoadsInTheOtherLanguage) {
    coin = 30;
    cs[1] = 7;
    cs[2] = 1;
    ac[0] = 1;
    shop[0] = 1;
    menu("0");
    const std::string code = saved().value_or("");
    ASSERT_EQ(code.size(), 5U);
    for (const std::string_view language : {"zh", "en"}) {
        set_language(language);
        reset_state();
        log_in(saved().value_or(""), "0");
        EXPECT_EQ(coin, 30) << language;
        EXPECT_EQ(cs[1], 7) << language;
        EXPECT_EQ(cs[2], 1) << language;
        EXPECT_EQ(ac[0], 1) << language;
        EXPECT_EQ(shop[0], 1) << language;
        std::filesystem::remove("file/userdata.txt");
        menu("0");
        EXPECT_EQ(saved(), code) << language;
    }
}

}  // namespace
}  // namespace kf
