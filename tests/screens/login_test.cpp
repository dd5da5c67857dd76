/*
 * Runs the login, read, on typed lines and a scripted website, and checks the global state it
 * leaves behind. The save code is read and applied first, then the network question is answered,
 * and only the answer 1 leads to a fetch, whose body decides whether news is set. A refused code
 * or the end of input leaves read through a GameEnd that carries the exit status, which run_game
 * turns into its return value. As the state is global, tests that log in repeatedly have to mind
 * what an earlier login left.
 */
#include "screens/login.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "shell/feed.h"
#include "shell/state.h"
#include "support/fresh_game.h"
#include "support/scoped_site.h"
#include "ui/typed_input.h"

namespace kf {
namespace {

using test::ScriptedTerminal;

const std::string network_question = "是否允许游戏访问您的网络?(0否/1是)";
const std::string code_error = "读入存档码错误,代码:0x01";
const std::string loading = "资源加载中,请稍候...";

class Login : public ::testing::Test, protected test::FreshGame {
  protected:
    // The website answers the feed with this body, or fails.
    void site_answers(std::string body, bool succeeds = true) {
        // The handler runs later, inside read, so it owns the body instead of referring to the
        // parameter. It writes the file even when it reports failure, which lets a test leave a
        // plausible body behind a failed fetch.
        term.on_fetch = [body = std::move(body), succeeds](const std::string&,
                                                           const std::string& file) {
            std::ofstream(file, std::ios::binary) << body;
            return succeeds;
        };
    }
    // Expects read to end in a GameEnd and hands back its status. A normal return is recorded as a
    // failure, and -1 matches none of the statuses the tests expect.
    int status_of_read() {
        try {
            read(term);
        } catch (const GameEnd& end) {
            return end.status;
        }
        ADD_FAILURE() << "the login returned";
        return -1;
    }
};

TEST_F(Login, ScreenAsksForTheCodeAndEndsCleanlyWhenInputEnds) {
    term.show_cursor(false);
    // Nothing has been typed, so input ends at the code itself; that is a normal end with status
    // 0, not a bad code.
    EXPECT_EQ(status_of_read(), 0);
    const std::pair<std::string, Attr> shown[] = {
        {"离线登录", 0x8},
        {"版本:v1.1 - 青灯夜行", 0x7},
        {"请输入读档码(./file/userdata.txt)", 0xA},
        {"初始存档码:"
         "A0000",
         0x9},
    };
    for (const auto& [text, attribute] : shown)
        EXPECT_EQ(term.attribute_of(text), attribute) << text;
    EXPECT_EQ(term.lines().at(0),
              "新"
              "·"
              "翠鸟迷途记");
    EXPECT_EQ(term.attribute(), 0x7);
    EXPECT_TRUE(term.cursor_visible());
}

TEST_F(Login, EndOfInputAtTheNetworkQuestionEndsCleanly) {
    term.type("Ec000");
    EXPECT_EQ(status_of_read(), 0);
    EXPECT_EQ(term.attribute_of(network_question), 0xA);
    // The code is already applied when the question comes up. Letters count tens of coins from A
    // as 0, so E gives 4 * 10 = 40.
    EXPECT_EQ(coin, 40);
}

TEST_F(Login, CodeAndAnswerOnOneLineAnswerBoth) {
    term.type("Zg73a 1");
    // The fetch runs with only the loading line on the cleared screen.
    std::vector<std::string> screen_at_fetch;
    std::optional<Attr> loading_attribute;
    // Looks at the terminal in the middle of read, as the loading line is cleared away before read
    // returns. Capturing by reference works because the locals outlive the call.
    term.on_fetch = [&](const std::string&, const std::string& file) {
        screen_at_fetch = term.lines();
        loading_attribute = term.attribute_of(loading);
        std::ofstream(file, std::ios::binary) << "4\n";
        return true;
    };
    read(term);
    EXPECT_EQ(screen_at_fetch, std::vector<std::string>{loading});
    EXPECT_EQ(loading_attribute, 0xA);
    // Z is letter 25 counted from A as 0, hence 25 * 10 = 250; the g comes out as 7 in cs[1].
    EXPECT_EQ(coin, 250);
    EXPECT_EQ(cs[1], 7);
    EXPECT_EQ(ly, 1);
    EXPECT_EQ(term.fetched, std::vector<std::string>{site_address(feed_path)});
    EXPECT_EQ(term.lines(), std::vector<std::string>{});
    EXPECT_EQ(term.attribute(), 0xA);
}

TEST_F(Login, WordForTheAnswerCountsAsNoAndLeavesLaterInputAlone) {
    term.type("A0000").type("abc 1").type("next");
    site_answers("3\n");
    read(term);
    EXPECT_EQ(ly, 0);
    EXPECT_TRUE(term.fetched.empty());
    EXPECT_EQ(news, 0);
    // Getting "next" and not "1" shows that the rest of the answer's line was thrown away while
    // the following line was kept.
    EXPECT_EQ(read_word(term), "next");
}

TEST_F(Login, FeedAnnouncesANewerVersionOnlyWithLeaveAndAnExactThree) {
    const struct {
        const char* answer;
        std::string body;
        bool fetch_succeeds;
        int news;
    } cases[] = {
        {"1", "3\nmore lines\n", true, 1},
        {"1", "3\r\n", true, 1},
        {"1", "3", true, 1},
        {"1", "4\n", true, 0},
        {"1", "3.0\n", true, 0},
        {"1", "3 \n", true, 0},
        {"1", "", true, 0},
        {"1", "3\n", false, 0},  // a timed-out fetch with half a body
        {"0", "3\n", true, 0},
        {"2", "3\n", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer + (" " + c.body));
        // A login never clears news, so without the reset the first matching row would make the
        // later rows with 0 fail.
        reset_state();
        ScriptedTerminal console;
        console.type("A0000").type(c.answer);
        console.on_fetch = [&c](const std::string&, const std::string& file) {
            std::ofstream(file, std::ios::binary) << c.body;
            return c.fetch_succeeds;
        };
        read(console);
        EXPECT_EQ(news, c.news);
        // The number of fetches depends on the answer alone, even where the body is empty or the
        // fetch fails.
        EXPECT_EQ(console.fetched.size(), c.answer == std::string("1") ? 1U : 0U);
    }
}

TEST_F(Login, NewsOnceSetStaysThroughALaterLogin) {
    news = 1;
    term.type("A0000 1");
    site_answers("4\n");
    read(term);
    EXPECT_EQ(news, 1);
}

// A game built, or started, without a website says at the question that it
// will not use the network, and keeps its word whatever the answer.
TEST_F(Login, WithoutAWebsiteTheQuestionSaysSoAndNothingIsFetched) {
    const std::string no_site_line = "(本版没有设更新网址,怎么选都不会联网)";
    {
        // The inner block ends the override, so the second login below sees a website again and
        // fetches.
        test::ScopedSite no_site("");
        term.type("A0000 1");
        // A body that would set news, so an unwanted fetch would show there too.
        site_answers("3\n");
        read(term);
        EXPECT_TRUE(term.fetched.empty());
        EXPECT_EQ(news, 0);
        const std::vector<test::ColourRun>& runs = term.runs();
        const auto question =
            std::find(runs.begin(), runs.end(), test::ColourRun{0xA, network_question + "\n"});
        ASSERT_NE(question, runs.end());
        // The line after the question is read as question[1], so a following run has to exist
        // first.
        ASSERT_NE(question + 1, runs.end());
        EXPECT_EQ(question[1], (test::ColourRun{0x8, no_site_line + "\n"}));
    }
    ScriptedTerminal with_site;
    with_site.type("A0000 1");
    read(with_site);
    EXPECT_EQ(with_site.fetched.size(), 1U);
    EXPECT_EQ(with_site.output().find(no_site_line), std::string::npos);
}

TEST_F(Login, BadCodeEndsTheGameBeforeTheNetworkQuestion) {
    // The 1 on the same line would permit a fetch if the login went on after refusing the code.
    term.type("A1000 1");
    EXPECT_EQ(status_of_read(), 1);
    EXPECT_EQ(term.attribute_of(code_error), 0xC);
    EXPECT_EQ(term.output().find(network_question), std::string::npos);
    EXPECT_TRUE(term.fetched.empty());
}

TEST_F(Login, GameZeroesProgressLogsInAndHidesTheCursorForTheMenu) {
    cs[0] = 5;
    term.type("Ac000 0");
    // No key is queued, so the menu's first wait throws ScriptExhausted. That exception is the
    // sign that the login was passed and the menu reached.
    EXPECT_THROW(run_game(term), test::ScriptExhausted);
    EXPECT_EQ(cs[0], 0);
    EXPECT_EQ(cs[1], 3);
    EXPECT_FALSE(term.cursor_visible());
    EXPECT_TRUE(term.shows("请选择想要游玩的章节:"));
}

TEST_F(Login, GameEndsWithTheStatusOfItsEnd) {
    // h is refused as a chapter letter and gives 1. The other two rows run out of input, at the
    // network question and at the code, and give 0.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"Ah000"}, 1},
        {{"A0000"}, 0},
        {{}, 0},
    };
    for (const auto& [typed, status] : cases) {
        ScriptedTerminal console;
        for (const std::string& line : typed) console.type(line);
        EXPECT_EQ(run_game(console), status);
    }
}

}  // namespace
}  // namespace kf
