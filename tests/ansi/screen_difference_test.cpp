// Frames sent as differences must leave the screen exactly as the whole
// frames do. Every screen here is played twice at once: the same output goes
// to a frame that sends differences and to one that sends whole frames, each
// into a pipe behind a terminal screen of its own, and after every frame the
// two screens must look alike.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ansi/frame.h"
#include "ansi/notice_box.h"
#include "ansi/palette.h"
#include "app/menu.h"
#include "backends/posix/encoding.h"
#include "chapter1/chapter1.h"
#include "chapter2/chapter2.h"
#include "os/posix/whole_file.h"
#include "shell/state.h"
#include "support/case_names.h"
#include "support/chapter1_fixture.h"
#include "support/fresh_game.h"
#include "support/vt_screen.h"

namespace kf::ansi {
namespace {

class Pipe {
  public:
    Pipe() {
        if (::pipe(fds_) != 0) std::abort();
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    }
    ~Pipe() {
        close(fds_[0]);
        close(fds_[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int input() const { return fds_[1]; }
    std::string take() {
        std::string all;
        char buffer[4096];
        for (ssize_t got; (got = ::read(fds_[0], buffer, sizeof buffer)) > 0;) {
            all.append(buffer, static_cast<std::size_t>(got));
        }
        return all;
    }

  private:
    int fds_[2];
};

const std::string size_notice_start = size_notice({1, 1}, {1, 1}).substr(0, 6);

// One way of sending frames, and the screen it leaves.
// A terminal of a double-byte code page shows every character that is two
// bytes there two columns wide; its screen here reads the bytes back as UTF-8.
struct Side {
    Side(const WindowSize& window, bool differences, const char* code_page,
         test::VtScreen::Widths widths)
        : frame([this](std::string_view bytes) { write_all(pipe.input(), bytes); },
                posix::encoder_to(code_page ? std::optional<std::string>(code_page) : std::nullopt),
                true),
          screen(window.columns, window.rows, widths) {
        frame.know_window([&window] { return std::optional(window); }, differences);
        if (code_page) to_utf8 = std::make_unique<posix::Recoder>("UTF-8", code_page);
    }
    void show() {
        std::string written = pipe.take();
        if (written.empty()) return;
        ++writes;
        bytes += written.size();
        if (to_utf8) written = to_utf8->convert(written);
        last = written;
        if (written.find("\x1b[2J") != std::string::npos) ++clears;
        if (written.find(size_notice_start) != std::string::npos) ++notices;
        screen.feed(written);
    }
    // The terminal echoes typed text, and the line end as a new line.
    void echo(const std::string& line) {
        screen.feed(line + "\n");
        frame.echoed(frame.encode(line + "\n"));
    }

    Pipe pipe;
    std::unique_ptr<posix::Recoder> to_utf8;
    Frame frame;
    test::VtScreen screen;
    std::size_t bytes = 0;
    int writes = 0;
    int clears = 0;    // writes that cleared the screen
    int notices = 0;   // writes of the size notice
    std::string last;  // the last write, for a failure message
};

// The scripted terminal, with its output also sent through both frames.
class TwinFrames : public test::ScriptedTerminal {
  public:
    explicit TwinFrames(WindowSize window, const char* code_page = nullptr,
                        test::VtScreen::Widths widths = test::VtScreen::Widths::unicode)
        : window_(window),
          differences_(window_, true, code_page, widths),
          whole_(window_, false, code_page, widths) {}

    void set_attribute(Attr attribute) override {
        ScriptedTerminal::set_attribute(attribute);
        both([&](Frame& frame) { frame.attribute(sgr_for(attribute)); });
    }
    void write(std::string_view text) override {
        ScriptedTerminal::write(text);
        both([&](Frame& frame) { frame.text(text); });
    }
    void clear() override {
        ScriptedTerminal::clear();
        both([](Frame& frame) { frame.clear(); });
    }
    void show_cursor(bool visible) override {
        ScriptedTerminal::show_cursor(visible);
        both([&](Frame& frame) { frame.cursor(visible); });
    }
    void wait_key() override {
        frame_done();
        ScriptedTerminal::wait_key();
    }
    void sleep_until(Clock::time_point deadline) override {
        frame_done();
        ScriptedTerminal::sleep_until(deadline);
    }
    std::optional<std::string> read_line() override {
        frame_done();
        std::optional<std::string> line = ScriptedTerminal::read_line();
        if (line) {
            differences_.echo(*line);
            whole_.echo(*line);
        }
        return line;
    }
    void message_box(std::string_view text, std::string_view caption) override {
        frame_done();
        ScriptedTerminal::message_box(text, caption);
        both([&](Frame& frame) { frame.write_now(notice_box(text, caption, window_)); });
        redraw();
    }

    // The window changes size; the game draws the screen again at once.
    void resize(WindowSize window) {
        window_ = window;
        differences_.screen.resize(window.columns, window.rows);
        whole_.screen.resize(window.columns, window.rows);
        redraw();
    }

    void frame_done() {
        both([](Frame& frame) { frame.flush(); });
        compare();
    }

    // The game draws a frame: each step clears ("\f"), sets an attribute
    // ("{A}" for 0xA) or writes text.
    void draw(std::string_view steps) {
        for (std::size_t at = 0; at < steps.size();) {
            if (steps[at] == '\f') {
                clear();
                ++at;
            } else if (steps[at] == '{') {
                set_attribute(static_cast<Attr>(
                    std::stoi(std::string(steps.substr(at + 1, 1)), nullptr, 16)));
                at += 3;
            } else {
                const std::size_t end = std::min(steps.find_first_of("\f{", at), steps.size());
                write(steps.substr(at, end - at));
                at = end;
            }
        }
        frame_done();
    }

    const Side& differences() const { return differences_; }
    const Side& whole() const { return whole_; }
    int frames() const { return frames_; }

  private:
    template <typename Step>
    void both(Step step) {
        step(differences_.frame);
        step(whole_.frame);
    }

    void redraw() {
        both([](Frame& frame) { frame.flush(true); });
        compare();
    }

    void compare() {
        differences_.show();
        whole_.show();
        ++frames_;
        if (failed_ || differences_.screen.looks_like(whole_.screen)) return;
        failed_ = true;  // one failure says it all; the screens part from here on
        ADD_FAILURE() << "frame " << frames_ << ": sent as a difference\n"
                      << differences_.screen.dump() << "whole\n"
                      << whole_.screen.dump()
                      << "last difference sent: " << testing::PrintToString(differences_.last);
    }

    WindowSize window_;
    Side differences_;
    Side whole_;
    int frames_ = 0;
    bool failed_ = false;
};

// One recorded way through a screen. A later level adds its rows here.
struct Route {
    const char* name;
    void (*screen)(Terminal&);
    int passed;  // chapter-1 levels passed before
    int difficulty;
    std::string keys;   // spelled as the level tests spell them
    std::string typed;  // lines typed on the way, one per word
    unsigned seed = 1;  // for a level that draws numbers
    bool gun = false;   // the energy gun, without which level 7 refuses
    // Whether every frame fits 80 x 24; the larger levels were made for the
    // console's 120 columns and more rows.
    bool fits_standard = true;
};

void PrintTo(const Route& route, std::ostream* os) {
    *os << route.name;
}

void main_menu(Terminal& console) {
    for (;;) menu_pass(console);
}

const Route routes[] = {
    {"Level1EasyChaseToTheSecondFlight", case1, 0, 1,
     ".SSSDDDDDSDDSSAAASAAAADDDDWDDDWWWWWWSSSSSSAAAWAAAADDDDSSAAAA.", ""},
    {"Level1NormalKick", case1, 0, 2, ".SSSDDDDDSDDSSAAASAAAASAAAA.", ""},
    {"Level1HardChaseWithoutAKey", case1, 0, 3,
     ".SSSDDDDDSDDSSAAASAAAADDDWWWWWWSSSSSSAAAWAAAADDDDSSAAAA.", ""},
    {"Level1ReplayHeldKeysTogether", case1, 1, 2, "[SD][SD]SSDDDDDSDDSSAAASAAAASAAAA.", ""},
    {"Level2EasyTopTeleportAndHole", case2, 1, 1, ".W.T.D.", ""},
    {"Level2NormalHollowWallsAndDoor", case2, 1, 2, ".SSSSSSSS.T.S.", ""},
    {"Level2NormalLeftOnTheWayDown", case2, 1, 2, ".SSSA.", ""},
    {"Level3EasyFlowersAndStone", case3, 2, 1, ".SS.SDDSDDDSDDDDAAAASSSAAAASA.", "342"},
    {"Level3NormalCandyIsPoisoned", case3, 2, 2, ".SS.", ""},
    {"Level4NormalTelevision", case4, 3, 2, ".DDE2AK.", "", 1, false, false},
    {"Level5EasyTorchKeyAndDoor", case5, 4, 1,
     ".SSSSSSSWWDDWWDWDDDWWDDDAAASSDSDDWDWDWDDDDSSSSDDDWWWDDDDDSSSDDWWDDWW.", ""},
    {"Level6EasyElevator", case6, 5, 1, ".SSSDSSASSDDDDDDDDDDDS.", ""},
    {"Level7NormalOverflowWin", case7, 6, 2,
     ".SSSDDDSDDDDSDSSDSDSDDSDSDSSDDDDWDSDSDSDSDSDDDDDSSS[^S].", "", 1, true, false},
    {"Level8FallsIntoTheFloor", case8, 7, 2, "..", ""},
    {"MainMenuSaveAndKeysThatOpenNothing", main_menu, 0, 2, "xx0x9x", ""},
};

struct Window {
    const char* name;
    WindowSize size;
    const char* code_page;  // nullptr for UTF-8
    test::VtScreen::Widths widths;
    // What the window puts to the test beyond screens alike.
    enum { differences_sent, frames_fit, notices_shown, nothing_more } puts_to_test;
};

void PrintTo(const Window& window, std::ostream* os) {
    *os << window.name;
}

// Large enough for every frame, in UTF-8 and in GBK; the classic size, on
// which every frame fits; a size on which level 1's grid fits but stories
// scroll past the bottom and larger grids give the notice; too small for
// any grid: the size notice on both sides.
using Widths = test::VtScreen::Widths;

const Window windows[] = {
    {"Wide", {120, 40}, nullptr, Widths::unicode, Window::differences_sent},
    {"WideGbk", {120, 40}, "GBK", Widths::double_byte, Window::differences_sent},
    {"WideEastAsian", {120, 40}, nullptr, Widths::ambiguous_wide, Window::differences_sent},
    {"Standard", {80, 24}, nullptr, Widths::unicode, Window::frames_fit},
    {"Short", {100, 14}, nullptr, Widths::unicode, Window::nothing_more},
    {"Small", {40, 10}, nullptr, Widths::unicode, Window::notices_shown},
};

class EveryFrame : public testing::TestWithParam<std::tuple<Route, Window>>,
                   protected test::FreshGame {};

TEST_P(EveryFrame, DifferencesLeaveTheScreenAsWholeFramesDo) {
    const auto& [route, window] = GetParam();
    cs[1] = route.passed;
    coin = 10 * route.passed;
    set_difficulty(route.difficulty);
    set_has_gun(route.gun);
    std::srand(route.seed);
    TwinFrames twins(window.size, window.code_page, window.widths);
    if (!route.typed.empty()) twins.type(route.typed);
    test::press_route(twins, route.keys);
    try {
        route.screen(twins);
    } catch (const test::ScriptExhausted&) {
    }
    twins.frame_done();
    EXPECT_EQ(twins.presses_left(), 0U);
    // Both sides wrote the same frames, each in one write.
    EXPECT_EQ(twins.differences().writes, twins.whole().writes);
    EXPECT_EQ(twins.differences().notices, twins.whole().notices);
    switch (window.puts_to_test) {
        case Window::differences_sent:
            EXPECT_LT(twins.differences().clears, twins.whole().clears);
            break;
        case Window::frames_fit:
            if (route.fits_standard) {
                EXPECT_EQ(twins.whole().notices, 0);
            }
            break;
        case Window::notices_shown:
            EXPECT_GT(twins.whole().notices, 0);
            break;
        case Window::nothing_more:
            break;
    }
}

std::string case_name(const testing::TestParamInfo<std::tuple<Route, Window>>& info) {
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Routes, EveryFrame,
                         testing::Combine(testing::ValuesIn(routes), testing::ValuesIn(windows)),
                         case_name);

// Frames drawn one after another on a small window, each row a sequence.
// "~WxH" changes the window's size instead of drawing.
struct Frames {
    const char* name;
    std::vector<std::string> frames;
};

void PrintTo(const Frames& frames, std::ostream* os) {
    *os << frames.name;
}

const std::string twenty(20, 'a');

const Frames sequences[] = {
    {"WideOverNarrowAndBack", {"\fab墙cd\n", "\f墙墙\n", "\fa墙墙\n", "\f墙a\n", "\f  墙\n"}},
    {"ColourAlone", {"\f{A}墙墙墙\n", "\f{A}墙{C}墙{A}墙\n", "\f{C}墙墙墙\n", "\f{C}墙  墙\n"}},
    {"CursorsLastPlace", {"\fabc\ndef", "\fabc\nd", "abc", "\fabc\ndefgh", "\fa", "xyz"}},
    {"ShorterThenTaller", {"\f1\n2\n3\n4\n", "\f1\n", "\f1\n2\n3\n4\n5\n", "\f\n\n\n9"}},
    {"LongerThanTheScreen",
     {"\fa\nb\n", "c\nd\ne\nf\ng\n", "h\n", "\fa\nb\n", "\f1\n2\n3\n4\n5\n6\n7\n8\n", "more",
      "\fsmall\n", "x"}},
    {"WiderThanTheScreen", {"\fab\n", "\f" + twenty + "b\n", "\fab\n"}},
    {"WidthTerminalsDisagreeOn", {"\f新·翠鸟\nb", "\f新·翠鸟迷\nb", "\fx新·翠\nb", "\f新\n·b"}},
    {"UpToTheLastColumn", {"\f" + twenty, "\f" + twenty + "\nb", "c", "\fab"}},
    {"Resized",
     {"\f墙墙墙\n{A}门\n\n\n", "~20x4", "~20x5", "\f墙墙墙\n{A}钥\n\n\n", "~24x8", "\f墙\n"}},
};

class FrameSequence : public testing::TestWithParam<Frames> {};

TEST_P(FrameSequence, DifferencesLeaveTheScreenAsWholeFramesDo) {
    for (Widths widths : {Widths::unicode, Widths::ambiguous_wide}) {
        TwinFrames twins({20, 6}, nullptr, widths);
        for (const std::string& frame : GetParam().frames) {
            if (frame[0] == '~') {
                const std::size_t by = frame.find('x');
                twins.resize({std::stoi(frame.substr(1, by - 1)), std::stoi(frame.substr(by + 1))});
            } else {
                twins.draw(frame);
            }
        }
        EXPECT_EQ(twins.differences().writes, twins.whole().writes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameSequence, testing::ValuesIn(sequences), test::RowName{});

// A row that reaches the last column leaves the cursor waiting there to
// wrap: nothing erases behind it, or its last character would go. Rows
// holding "·" are written whole; on a terminal that draws it wide such a row
// can reach the last column too.
TEST(FullWidthRow, KeepsItsLastCell) {
    const struct {
        std::vector<std::string> frames;
        std::vector<std::string> lines;  // what the window shows after the last
    } cases[] = {
        {{"\fa·b\n中中中中中\n", "\fa·c\n中中中中中\n"}, {"a·c", "中中中中中"}},
        {{"\fa·b\nabcdefghij\n", "\fb·a\nabcdefghij\n"}, {"b·a", "abcdefghij"}},
        {{"\f中中中中·\n", "\f中中中·中\n中中中中中\n"}, {"中中中·中", "中中中中中"}},
        {{"\fab·cdefgh\nx", "\fab·cdefgi\nx"}, {"ab·cdefgi", "x"}},
    };
    for (Widths widths : {Widths::unicode, Widths::ambiguous_wide}) {
        for (const auto& c : cases) {
            TwinFrames twins({10, 4}, nullptr, widths);
            for (const std::string& frame : c.frames) twins.draw(frame);
            for (std::size_t row = 0; row < 4; ++row) {
                const std::string expected = row < c.lines.size() ? c.lines[row] : "";
                EXPECT_EQ(twins.differences().screen.line(static_cast<int>(row)), expected)
                    << c.frames.back() << " row " << row;
            }
        }
    }
}

TEST(SizeNotice, StandsInForAFrameTooLargeUntilTheWindowGrows) {
    TwinFrames twins({20, 6});
    twins.draw("\fab\n1\n2\n3\n4\n5\n");  // seven rows with the cursor's
    const test::VtScreen& shown = twins.differences().screen;
    EXPECT_EQ(shown.line(0), "窗口太小");
    EXPECT_EQ(shown.line(1), "需要 2x7");
    EXPECT_EQ(shown.line(2), "现在 20x6");
    // Text added to the frame waits behind the notice.
    twins.draw("typed behind the notice");
    EXPECT_EQ(shown.line(3), "");
    twins.resize({30, 8});
    EXPECT_EQ(shown.line(0), "ab");
    EXPECT_EQ(shown.line(6), "typed behind the notice");
    // Text added to a frame wraps and scrolls, as on any console: the frame
    // itself still fits.
    twins.resize({10, 7});
    EXPECT_EQ(shown.line(0), "2");
    EXPECT_EQ(shown.line(6), "ice");
    twins.resize({10, 3});
    EXPECT_EQ(shown.line(2), "现在 10x3");
}

// One turn with one step, sent as a difference and whole: the difference is
// at most 15 % of the whole frame. One row per level.
struct OneStep {
    const char* name;
    void (*level)(Terminal&);
    int passed;
    std::string keys;  // to the first turn, then one step
};

class OneStepTurn : public testing::TestWithParam<OneStep>, protected test::FreshGame {};

TEST_P(OneStepTurn, SendsAtMostAnEighthOfTheWholeFrame) {
    const OneStep& row = GetParam();
    cs[1] = row.passed;
    set_has_gun(true);  // level 7 wants the gun
    TwinFrames twins({120, 40});
    test::press_route(twins, row.keys);
    try {
        row.level(twins);
    } catch (const test::ScriptExhausted&) {
    }
    const std::size_t difference = twins.differences().last.size();
    const std::size_t whole = twins.whole().last.size();
    EXPECT_LE(difference * 100, whole * 15) << difference << " of " << whole << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OneStepTurn,
    testing::Values(OneStep{"Level1", case1, 0, ".S"}, OneStep{"Level2", case2, 1, ".S"},
                    OneStep{"Level3", case3, 2, ".S"}, OneStep{"Level5", case5, 4, ".S"},
                    OneStep{"Level6", case6, 5, ".S"}, OneStep{"Level7", case7, 6, ".S"}),
    test::RowName{});

}  // namespace
}  // namespace kf::ansi
