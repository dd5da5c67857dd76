// Level 8 on the scripted terminal: flights steered by W held on chosen
// ticks, the frames they draw, their ends and what a first win pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "chapter2/chapter2.h"
#include "shell/savecode.h"
#include "shell/state.h"
#include "support/case_names.h"
#include "support/flight_route.h"
#include "support/fresh_game.h"

namespace kf {
namespace {

using test::Keys;
using test::Press;

constexpr std::string_view first_message = "按W上升 碰到墙壁就会G";
constexpr std::string_view mileage_label = "累计里程:";
constexpr std::string_view crash_text =
    "你一头撞在了墙壁上,喷气背包轰隆一声爆炸 "
    "你被强大的冲击波炸上了天,甚至把游戏地图都撞出了一个大洞... 过关失败";
constexpr std::string_view wrong_text =
    "你对自己的计算能力很有信心 你自信地选择了自己认为正确的计算结果,却惨遭失败 "
    "评价:建议买一本口算大通关进行练习 过关失败";
constexpr std::string_view exit_text =
    "你终于看到了管道的尽头 你放下了喷气背包,向着管道尽头的一扇门走去 "
    "你瞬间被一股强大的吸力吸了进去...";
constexpr std::string_view closing = "按任意键返回首页";
constexpr std::string_view finale = "恭喜通关v1.1.1的全部内容!\n更多内容敬请期待!";
constexpr std::string_view reward = "恭喜获得:[金币]x";
constexpr std::string_view upper = "上";
constexpr std::string_view lower = "下";
constexpr std::string_view player_glyph = "我";
constexpr std::string_view flame = "喷";
constexpr std::string_view door = "门";
constexpr std::string_view wall = "墙";
constexpr std::string_view intro =
    "你来到了一个管道中,你试图向四周探索,却发现自己根本无法移动 "
    "地上有一个喷气背包,你试图背上它,结果真的起飞了 你决定继续向前探索... "
    "注意:由于喷气背包的加速度太大,起飞后你只要碰到墙就会被撞飞,按W上升";

constexpr int view_top = 2;  // screen row of the pipe's row 0

// A story's first sentence, as the story printer puts it on a line.
std::string first_sentence(std::string_view text) {
    return std::string(text.substr(0, text.find(' ')));
}

// One tick's frame: when the next screen replaced it, what it says and
// where the player is.
struct Frame {
    Clock::time_point replaced_at;
    std::string message;
    int mileage = -1;
    std::optional<int> player_row;
    test::Rows rows;

    // The glyph of a pipe place in view, by its column in the pipe.
    std::string glyph(int row, int column) const {
        return test::cell_of(rows, view_top + row, 2 * (column - mileage)).glyph;
    }
};

std::optional<Frame> frame_of(const test::KeptScreen& kept) {
    const std::vector<std::string> lines = test::lines_of(kept.rows);
    if (lines.size() < 2 || !lines[1].starts_with(mileage_label)) return std::nullopt;
    Frame frame{kept.cleared_at, lines[0], std::stoi(lines[1].substr(mileage_label.size())),
                std::nullopt, kept.rows};
    for (int row = 0; row < 15; ++row) {
        if (test::cell_of(kept.rows, view_top + row, 4).glyph == player_glyph) {
            frame.player_row = row;
        }
    }
    return frame;
}

using test::route_press;

class Level8 : public testing::Test {
  protected:
    Level8() {
        cs[1] = 7;
        term.keep_screens();
    }

    // Flies a route in a debug start mode; one more press for the end screen.
    void fly(std::string_view route, int mode = 0) {
        set_debug_start(mode);
        term.press(route_press(route)).press("X");
        case8(term);
    }

    std::vector<Frame> frames() const {
        std::vector<Frame> all;
        for (const test::KeptScreen& kept : term.kept_screens()) {
            if (std::optional<Frame> frame = frame_of(kept)) all.push_back(*frame);
        }
        return all;
    }
    Frame last_frame() const { return frames().back(); }
    Frame frame_at(int mileage) const {
        for (const Frame& frame : frames()) {
            if (frame.mileage == mileage) return frame;
        }
        ADD_FAILURE() << "no frame at mileage " << mileage;
        return {};
    }

    test::FreshGame game;
    test::ScriptedTerminal& term = game.term;
};

enum class End { crashed, wrong_answer, exit_reached };

struct FlightCase {
    const char* name;
    int mode;
    int difficulty;
    const char* route;
    End end;
    int end_mileage;
};

void PrintTo(const FlightCase& row, std::ostream* os) {
    *os << row.name << " (difficulty " << row.difficulty << ")";
}

// Routes by debug mode: 1 starts at mileage 148, 2 at 213, 3 at 248.
const FlightCase flights[] = {
    {"no key falls into the floor", 0, 2, "", End::crashed, 8},
    {"W held hits the ceiling on the third move", 0, 2, "WWWW", End::crashed, 3},
    {"W from row 1 flies above the map: the ceiling", 0, 2, "WW.WW", End::crashed, 5},
    {"a two-row rise passes over the divider", 1, 2, "WW.W..W..W..W.........WWW", End::crashed,
     183},
    {"gate 1 upper passes", 1, 2, "WW.W..W..W..W..W..W..W..W", End::crashed, 186},
    {"gate 1 lower fails", 1, 2, "WW.W..W..W..W.........W.", End::wrong_answer, 173},
    {"gate 2 lower passes", 1, 1, "WW.W..W..W..W..W..W..W..W..W..W..W..W..W..W.........W..W",
     End::crashed, 210},
    {"gate 2 lower passes", 1, 2, "WW.W..W..W..W..W..W..W..W..W..W..W..W..W..W.........W..W",
     End::crashed, 210},
    {"gate 2 lower passes", 1, 3, "WW.W..W..W..W..W..W..W..W..W..W..W..W..W..W.........W..W",
     End::crashed, 210},
    {"gate 2 upper fails", 1, 1, "WW.W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W",
     End::wrong_answer, 204},
    {"gate 2 upper fails", 1, 3, "WW.W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W",
     End::wrong_answer, 204},
    {"gate 3 swapped: lower passes", 2, 2, "WW........W..", End::crashed, 230},
    {"gate 3 swapped: upper fails", 2, 2, "WW.W..W..W..", End::wrong_answer, 226},
    {"gate 4 upper passes", 2, 2, "WW........W..WWWW.W..W..W..W..W..", End::crashed, 257},
    {"gate 4 lower fails", 2, 2, "WW........W..WWWW.W.........W..W", End::wrong_answer, 246},
    {"easy mode: the door after gate 3", 2, 1, "WW........W..WWWW.W..", End::exit_reached, 235},
    {"normal mode: no door after gate 3", 2, 2, "WW........W..WWWW.W..", End::crashed, 245},
    {"hard mode: no door after gate 3", 2, 3, "WW........W..WWWW.W..", End::crashed, 245},
    {"the exit door in normal mode", 3, 2, "WW.W..W..W..W..W..W..W..W.....WW.W..W..W..W",
     End::exit_reached, 292},
    {"the exit door in hard mode", 3, 3, "WW.W..W..W..W..W..W..W..W.....WW.W..W..W..W",
     End::exit_reached, 292},
};

class Flights : public Level8, public testing::WithParamInterface<FlightCase> {};

TEST_P(Flights, EndWhereTheRouteMeetsItsWallGateOrDoor) {
    const FlightCase& row = GetParam();
    set_difficulty(row.difficulty);
    fly(row.route, row.mode);
    EXPECT_EQ(term.presses_left(), 0U) << "the end screen waits for a key";
    EXPECT_EQ(last_frame().mileage, row.end_mileage);
    const std::string_view text = row.end == End::crashed        ? crash_text
                                  : row.end == End::wrong_answer ? wrong_text
                                                                 : exit_text;
    EXPECT_TRUE(term.shows(first_sentence(text))) << term.screen();
    EXPECT_EQ(term.shows(closing), row.end != End::exit_reached);
    EXPECT_EQ(term.shows(finale.substr(0, finale.find('\n'))), row.end == End::exit_reached);
}

INSTANTIATE_TEST_SUITE_P(Level8, Flights, testing::ValuesIn(flights), test::PrintedName());

// The route as taps of W, one in the tick before each tick that lifts: the
// key of the first frame's wait for the first tick, then a 10 ms tap.
Press tapped_route(std::string_view route) {
    Press press;
    if (!route.empty() && route[0] == 'W') {
        press.held = Keys::of("W");
        press.then.emplace_back(Millis(5), Keys{});
    }
    for (std::size_t tick = 1; tick < route.size(); ++tick) {
        if (route[tick] != 'W') continue;
        const int before = 50 * static_cast<int>(tick - 1);
        press.then.emplace_back(Millis(before + 10), Keys::of("W"));
        press.then.emplace_back(Millis(before + 20), Keys{});
    }
    return press;
}

// Each W tapped lifts for one tick, where releases are told and where only
// the characters come: the same taps fly the same flight.
TEST_P(Flights, TappedFliesTheSameWithReleasesAndWithCharacters) {
    const FlightCase& row = GetParam();
    std::vector<std::vector<int>> rows;
    for (const bool releases : {true, false}) {
        test::FreshGame game;
        set_difficulty(row.difficulty);
        set_debug_start(row.mode);
        cs[1] = 7;
        game.term.keep_screens();
        if (!releases) game.term.without_releases();
        game.term.press(tapped_route(row.route)).press("X");
        case8(game.term);
        std::vector<int> flown;  // mileage, row, mileage, row ...
        for (const test::KeptScreen& kept : game.term.kept_screens()) {
            if (const std::optional<Frame> frame = frame_of(kept)) {
                flown.push_back(frame->mileage);
                flown.push_back(frame->player_row.value_or(-1));
            }
        }
        ASSERT_GE(flown.size(), 2U);
        EXPECT_EQ(flown[flown.size() - 2], row.end_mileage);
        rows.push_back(flown);
        EXPECT_TRUE(game.term.shows(first_sentence(row.end == End::crashed        ? crash_text
                                                   : row.end == End::wrong_answer ? wrong_text
                                                                                  : exit_text)))
            << (releases ? "with releases" : "characters");
    }
    EXPECT_EQ(rows[0], rows[1]);
}

TEST_F(Level8, FallsOneRowATickWithTheFlameBehindThePlayer) {
    fly("");
    const std::vector<Frame> all = frames();
    ASSERT_EQ(all.size(), 9U);
    for (int tick = 0; tick < 8; ++tick) {
        const Frame& frame = all[static_cast<std::size_t>(tick)];
        EXPECT_EQ(frame.mileage, tick);
        EXPECT_EQ(frame.player_row, 6 + tick);
        EXPECT_EQ(frame.glyph(6 + tick, tick + 1), flame);
        EXPECT_EQ(frame.message, first_message);
    }
    // Twenty places from two columns behind the player; the pipe's start
    // wall stands behind it on the first frame.
    EXPECT_EQ(test::lines_of(all[0].rows)[view_top].size(), 20 * wall.size());
    EXPECT_EQ(all[0].glyph(1, 0), wall);
}

// A terminal that reports no key releases is told so under the first
// frame's pipe, in one line; the frame's own rows are those of any terminal.
TEST_F(Level8, FirstFrameSaysUnderThePipeWhenTheTerminalReportsNoReleases) {
    const std::string hint = "这个终端分不出按住和松开:每按一下W就喷一下气,快速连按W才能一直往上飞";
    const int under_pipe = view_top + 15;
    fly("");
    const std::vector<Frame> exact = frames();
    ASSERT_GE(exact.size(), 2U);
    EXPECT_EQ(test::lines_of(exact[0].rows).size(), static_cast<std::size_t>(under_pipe));

    test::FreshGame other;
    other.term.keep_screens();
    other.term.without_releases();
    other.term.press(route_press("")).press("X");
    case8(other.term);
    std::vector<Frame> guessed;
    for (const test::KeptScreen& kept : other.term.kept_screens()) {
        if (std::optional<Frame> frame = frame_of(kept)) guessed.push_back(*frame);
    }
    ASSERT_GE(guessed.size(), 2U);
    const std::vector<std::string> first = test::lines_of(guessed[0].rows);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(under_pipe + 1));
    EXPECT_EQ(first[static_cast<std::size_t>(under_pipe)], hint);
    EXPECT_EQ(std::vector(first.begin(), first.end() - 1), test::lines_of(exact[0].rows));
    // Said once: the frames of the flight show the pipe alone.
    EXPECT_EQ(test::lines_of(guessed[1].rows).size(), static_cast<std::size_t>(under_pipe));
}

TEST_F(Level8, AboveTheMapThePlayerIsNotDrawnAndCrashes) {
    fly("WW.WW");
    EXPECT_EQ(frame_at(4).player_row, 1);
    EXPECT_EQ(last_frame().player_row, std::nullopt);
    EXPECT_TRUE(term.shows(first_sentence(crash_text)));
}

TEST_F(Level8, TicksKeepTheirDeadlinesWhenFramesAreSlow) {
    term.clear_takes(Millis(15));
    fly("");
    const std::vector<Frame> all = frames();
    ASSERT_EQ(all.size(), 9U);
    // Each tick's clear comes 50 ms after the one before, though the clear
    // itself takes 15 ms: the sleeps make up the rest to the deadline.
    for (std::size_t tick = 0; tick + 1 < all.size(); ++tick) {
        EXPECT_EQ(all[tick].replaced_at - all[0].replaced_at, Millis(50 * static_cast<int>(tick)));
    }
    // The first tick's deadline counts from the end of the first frame's key
    // wait, after its clear; the seven after it sleep what their clears left.
    EXPECT_EQ(std::count(term.sleeps().begin(), term.sleeps().end(), Millis(35)), 7);
}

// The game stands still for 5 s in the sleep after the frame of mileage 3.
void stall_after_mileage_3(test::ScriptedTerminal& term, bool away) {
    term.on_sleep = [&term, away, done = false](Millis) mutable {
        if (done || !term.shows(std::string(mileage_label) + "3\n")) return;
        term.stall(Millis(5000), away);
        done = true;
    };
}

// A stall the terminal cannot tell of (a debugger, swapping): the tick after
// it is flown at once, one step on, and the ticks after it keep their pace
// from there instead of flying the missed ones at once.
TEST_F(Level8, AStallRestartsTheTicksFromTheResume) {
    stall_after_mileage_3(term, false);
    fly("");
    const std::vector<Frame> all = frames();
    ASSERT_EQ(all.size(), 9U);
    EXPECT_GE(all[3].replaced_at - all[2].replaced_at, Millis(5000));
    EXPECT_EQ(all[4].player_row, *all[3].player_row + 1);
    for (std::size_t tick = 4; tick + 1 < all.size(); ++tick) {
        EXPECT_EQ(all[tick].replaced_at - all[tick - 1].replaced_at, Millis(50)) << tick;
    }
    EXPECT_TRUE(term.shows(first_sentence(crash_text)));
}

// A stop and resume, or a page hidden and shown again: the flight shows its
// frame and waits for a key, mileage and height as they were.
TEST_F(Level8, AfterTheGameWasAwayTheFrameWaitsForAKey) {
    stall_after_mileage_3(term, true);
    term.press(route_press("")).press("X").press("X");
    case8(term);
    EXPECT_EQ(term.presses_left(), 0U) << "the first frame, the frame after the stop, the end";
    const std::vector<Frame> all = frames();
    ASSERT_EQ(all.size(), 9U);
    EXPECT_EQ(all[4].mileage, 4);
    EXPECT_EQ(all[4].player_row, 10);
    EXPECT_GE(all[4].replaced_at - all[3].replaced_at, Millis(50)) << "a tick after the key";
    EXPECT_EQ(last_frame().mileage, 8);
    EXPECT_TRUE(term.shows(first_sentence(crash_text)));
}

struct StartCase {
    int mode;
    int first_mileage;
    std::string_view second_message;
};

void PrintTo(const StartCase& row, std::ostream* os) {
    *os << "mode " << row.mode;
}

class StartModes : public Level8, public testing::WithParamInterface<StartCase> {};

TEST_P(StartModes, FirstFrameShowsTheFirstStageSecondTheStageOfTheStart) {
    const StartCase& row = GetParam();
    fly("WW", row.mode);
    const std::vector<Frame> all = frames();
    ASSERT_GE(all.size(), 2U);
    EXPECT_EQ(all[0].mileage, row.first_mileage);
    EXPECT_EQ(all[0].message, first_message);
    EXPECT_EQ(all[0].player_row, 6);
    EXPECT_EQ(all[1].mileage, row.first_mileage + 1);
    EXPECT_EQ(all[1].message, row.second_message);
}

INSTANTIATE_TEST_SUITE_P(Level8, StartModes,
                         testing::Values(StartCase{0, 0, first_message},
                                         StartCase{7, 0, first_message},
                                         StartCase{1, 148, "这都能过去!!! 厉害啊!!!"},
                                         StartCase{2, 213, "250/2=?  上:125  下:135"},
                                         StartCase{3, 248, "32*5+1=?  上:161  下:171"}),
                         test::PrintedName());

TEST_F(Level8, GatesThreeAndFourSwapWhileInView) {
    fly("WW........W..WWWW.W..W..W..W..W..", 2);
    EXPECT_EQ(frame_at(219).glyph(1, 228), upper);
    EXPECT_EQ(frame_at(220).glyph(1, 228), lower);
    EXPECT_EQ(frame_at(220).glyph(8, 228), upper);
    EXPECT_EQ(frame_at(234).glyph(1, 248), upper);
    EXPECT_EQ(frame_at(235).glyph(1, 248), lower);
    EXPECT_EQ(frame_at(239).glyph(8, 248), upper);
    EXPECT_EQ(frame_at(240).glyph(1, 248), upper);
    EXPECT_EQ(frame_at(240).glyph(8, 248), lower);
    // The door after gate 3 is open air in normal mode.
    EXPECT_EQ(frame_at(230).glyph(5, 237), " ");
}

TEST_F(Level8, TheColumnAfterTheQuizChangesAtMileage272) {
    fly("WW.W..W..W..W..W..W..W..W.....WW.W..W..W..W", 3);
    const auto column_279 = [](const Frame& frame) {
        std::string rows;
        for (int row = 1; row <= 13; ++row) rows += frame.glyph(row, 279) == " " ? '.' : '#';
        return rows;
    };
    EXPECT_EQ(column_279(frame_at(271)), "########.....");
    EXPECT_EQ(column_279(frame_at(272)), "###....#.###.");
}

TEST_F(Level8, EasyModeShowsItsDoorAfterGateThree) {
    set_difficulty(1);
    fly("WW", 2);
    EXPECT_EQ(frames()[0].glyph(5, 237), " ") << "out of view at mileage 213";
    EXPECT_EQ(frame_at(220).glyph(5, 237), door);
}

TEST_F(Level8, HardModeAsksItsOwnSecondQuestion) {
    set_difficulty(3);
    fly("WW.W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W", 1);
    EXPECT_EQ(frame_at(190).message, "10%+58/29+0.3=?  上:2.3  下:2.4");
}

TEST_F(Level8, CtrlZLeavesAtOnceWithoutEndScreen) {
    term.press("", {{Millis(100), Keys::of("^Z")}}).press("X");
    case8(term);
    EXPECT_EQ(term.presses_left(), 1U);
    EXPECT_TRUE(term.shows(std::string(mileage_label) + "2\n")) << "left on the frame of tick 2";
    EXPECT_FALSE(term.shows(first_sentence(crash_text)));
    EXPECT_EQ(game.saved(), std::nullopt);
}

TEST_F(Level8, FirstWinPaysFifteenAndSavesReplayPaysNothing) {
    constexpr const char* exit_route = "WW.W..W..W..W..W..W..W..W.....WW.W..W..W..W";
    coin = 40;
    fly(exit_route, 3);
    EXPECT_TRUE(term.shows(std::string(reward) + "15"));
    EXPECT_EQ(coin, 55);
    EXPECT_EQ(cs[2], 1);
    EXPECT_EQ(game.saved(), out(55, 7, 1, ac, shop));

    game.folder.write("file/userdata.txt", "kept");
    fly(exit_route, 3);
    EXPECT_TRUE(term.shows(first_sentence(exit_text)));
    EXPECT_FALSE(term.shows(reward));
    EXPECT_EQ(coin, 55);
    EXPECT_EQ(cs[2], 1);
    EXPECT_EQ(game.saved(), "kept");
}

TEST_F(Level8, EveryEntryBuildsThePipeAfreshAndTypesTheIntro) {
    cs[2] = 1;
    set_stories_shown(false);  // stories off: this one is typed all the same
    fly("WW........W..", 2);
    ASSERT_EQ(frame_at(221).glyph(1, 228), lower);
    const std::size_t first_run = frames().size();
    fly("WW", 2);
    EXPECT_EQ(frames()[first_run].glyph(1, 228), upper);
    EXPECT_EQ(frames()[first_run].mileage, 213);
    const std::string output = term.output();
    const std::string intro_start = first_sentence(intro);
    EXPECT_NE(output.find(intro_start, output.find(intro_start) + 1), std::string::npos)
        << "the intro is typed on both entries";
    EXPECT_EQ(term.kept_screens().size() - frames().size(), 4U)
        << "per run one clear before the intro and one before the end";
}

// Ctrl+Z pressed while the intro is typed cuts it; the first frame still
// waits for a key of its own.
TEST_F(Level8, CtrlZThatCutTheIntroDoesNotStartTheFlight) {
    // The level select's wait, then Ctrl+Z pressed while the intro is typed.
    term.press("", {{Millis(300), Keys::of("^Z")}, {Millis(400), Keys{}}});
    term.wait_key();
    term.press("").press("X");
    case8(term);
    const std::string second_sentence(intro.substr(intro.find(' ') + 1, 12));
    EXPECT_EQ(term.output().find(second_sentence), std::string::npos) << "the intro was cut";
    EXPECT_EQ(term.presses_left(), 0U) << "the first frame and the end screen each took a press";
    EXPECT_EQ(last_frame().mileage, 8);
}

// W pressed during the flight and held through its end: the presses and
// repeats it queued do not pass the end screen, which waits for a new key.
TEST_F(Level8, EndScreenWaitsForAKeyPressedAfterIt) {
    term.press("", {{Millis(0), Keys::of("W")}}).press("X");
    case8(term);
    EXPECT_EQ(last_frame().mileage, 3);
    EXPECT_EQ(term.presses_left(), 0U) << "the end screen took the script's press";
}

}  // namespace
}  // namespace kf
