// Plays the real game on the console this program shares with it, as a
// player at that console would, and watches the console from outside:
// the keys go in as console input events (and, for the keys the game tests
// as held, as keyboard input), the screen is read back cell by cell.
//
//   console_watch GAME.EXE SCENARIO REPORT_FILE
//
// Scenarios:
//   flight     level 8 flown until the player hits the pipe, again until at
//              least 200 reads of the console buffer (one every 2 ms) fall
//              within flights; every such read must show a whole frame.
//              The game's own tally of console writes per frame is reported.
//   notice     level 8's pipe stands in rows of two-cell places on the
//              console buffer; the console is made smaller than its frame:
//              the size notice shows; made large again: the frame is back.
//   key-after-exit  Ctrl+C in the main menu; a key typed then stays in the
//              console's input, for the shell.
//   straight   level 1's maze on the console buffer: every row ten places
//              of two cells (wine gives a glyph one cell; the game pads it).
//   interrupt  Ctrl+C at the login: status 130.
//   bad-code   a malformed save code at the login: status 1.
//   end        the typed input ends at the login: status 0.
// After every scenario the player's line, written on the console before the
// game started, is on the screen again, on the buffer the player had, with
// the cursor shown.
//
// The report file gets one line per finding; the status is 0 when all held.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Screen = std::vector<std::wstring>;

// No blank right after a glyph: read_screen would take it for padding.
const std::wstring player_line = L"玩家的命令行: player's own line";
const std::wstring login_prompt = L"初始存档码";
const std::wstring network_question = L"(0否/1是)";
const std::wstring menu_line = L"已是最新版本";
const std::wstring level_line = L"第八关:计算小能手";
const std::wstring starts_soon = L"游戏将在3秒后开始";
const std::wstring mileage_label = L"累计里程:";
const std::wstring closing_line = L"按任意键返回首页";
const std::wstring command_prompt = L"控制台(请输入指令)";
const std::wstring size_notice = L"窗口太小";
constexpr int reads_wanted = 200;

std::ofstream report;
bool failed = false;

void note(const std::string& line) {
    report << line << "\n";
    report.flush();
}

std::string utf8(const std::wstring& text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                        nullptr, nullptr);
    return out;
}

std::string shown(Screen screen) {
    while (!screen.empty() && screen.back().find_first_not_of(L' ') == std::wstring::npos) {
        screen.pop_back();
    }
    std::string out;
    for (const std::wstring& row : screen) {
        const std::size_t end = row.find_last_not_of(L' ');
        out += utf8(row.substr(0, end == std::wstring::npos ? 0 : end + 1)) + "\n";
    }
    return out;
}

void check(bool holds, const std::string& what) {
    note((holds ? "ok: " : "FAILED: ") + what);
    if (!holds) failed = true;
}

[[noreturn]] void give_up(const std::string& why, const Screen& screen) {
    note("FAILED: " + why + "; the screen shows:\n" + shown(screen));
    std::exit(1);
}

HANDLE open_console(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

// A glyph the console gives one cell, as wine's does, and the game follows
// with a blank cell.
bool padded(wchar_t glyph) {
    return glyph >= 0x2E80;
}

// The window of a screen buffer, a row a string, as the player reads it: the
// right half of a glyph the console keeps in two cells is left out, and so
// is the blank cell after a glyph it keeps in one (`cells` keeps them all).
enum class Read { as_text, cells };
Screen read_screen(HANDLE buffer, Read read = Read::as_text) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(buffer, &info)) return {};
    SMALL_RECT region = info.srWindow;
    const SHORT columns = region.Right - region.Left + 1;
    const SHORT rows = region.Bottom - region.Top + 1;
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(columns) * rows);
    if (!ReadConsoleOutputW(buffer, cells.data(), COORD{columns, rows}, COORD{0, 0}, &region)) {
        return {};
    }
    Screen screen(static_cast<std::size_t>(rows));
    for (SHORT row = 0; row < rows; ++row) {
        bool one_cell_glyph = false;  // the cell before
        for (SHORT column = 0; column < columns; ++column) {
            const CHAR_INFO& cell = cells[static_cast<std::size_t>(row) * columns + column];
            const wchar_t glyph = cell.Char.UnicodeChar;
            const bool padding = one_cell_glyph && glyph == L' ';
            one_cell_glyph = padded(glyph) && (cell.Attributes & COMMON_LVB_LEADING_BYTE) == 0;
            if (read == Read::as_text) {
                if ((cell.Attributes & COMMON_LVB_TRAILING_BYTE) != 0 || padding) continue;
            }
            screen[static_cast<std::size_t>(row)] += glyph;
        }
    }
    return screen;
}

bool holds_text(const Screen& screen, const std::wstring& text) {
    return std::any_of(screen.begin(), screen.end(), [&](const std::wstring& row) {
        return row.find(text) != std::wstring::npos;
    });
}

// The buffer shown now (the game's once it has switched to its own).
Screen active_screen() {
    HANDLE active = open_console(L"CONOUT$");
    Screen screen = read_screen(active);
    CloseHandle(active);
    return screen;
}

Screen wait_for(const std::wstring& text, double seconds = 15.0) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    Screen screen;
    while (Clock::now() < deadline) {
        screen = active_screen();
        if (holds_text(screen, text)) return screen;
        Sleep(10);
    }
    give_up("never saw " + utf8(text), screen);
}

// Keys as console input events.
void key_event(WORD key, wchar_t character, DWORD control, bool down) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = key;
    record.Event.KeyEvent.wVirtualScanCode =
        static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    record.Event.KeyEvent.dwControlKeyState = control;
    DWORD written = 0;
    HANDLE input = open_console(L"CONIN$");
    WriteConsoleInputW(input, &record, 1, &written);
    CloseHandle(input);
}

void tap(WORD key, wchar_t character, DWORD control = 0) {
    key_event(key, character, control, true);
    Sleep(20);
    key_event(key, character, control, false);
}

void type_line(const std::wstring& line) {
    for (wchar_t character : line) {
        const SHORT scan = VkKeyScanW(character);
        tap(static_cast<WORD>(scan == -1 ? 0 : scan & 0xFF), character);
    }
    tap(VK_RETURN, L'\r');
}

// Keys the game tests as held: keyboard input, which the key state follows.
void hold(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

// Ctrl+Z held until `text` shows: it cuts the story being typed.
Screen cut_story_until(const std::wstring& text) {
    hold(VK_CONTROL, true);
    hold('Z', true);
    const Screen screen = wait_for(text);
    hold('Z', false);
    hold(VK_CONTROL, false);
    return screen;
}

struct Game {
    PROCESS_INFORMATION process{};
};

Game start_game(const std::wstring& exe) {
    Game game;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + exe + L"\"";
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &game.process)) {
        note("FAILED: the game did not start");
        std::exit(1);
    }
    return game;
}

DWORD wait_exit(const Game& game) {
    if (WaitForSingleObject(game.process.hProcess, 30000) != WAIT_OBJECT_0) {
        TerminateProcess(game.process.hProcess, 99);
        give_up("the game did not end", active_screen());
    }
    DWORD status = 0;
    GetExitCodeProcess(game.process.hProcess, &status);
    CloseHandle(game.process.hProcess);
    CloseHandle(game.process.hThread);
    return status;
}

void log_in(const std::wstring& code) {
    wait_for(login_prompt);
    type_line(code);
    wait_for(network_question);
    type_line(L"0");
    wait_for(menu_line);
}

// ---- the flight -----------------------------------------------------------

// The glyphs of a grid's row as read_screen gives it: `count` places, each
// a glyph or two blanks.
std::optional<std::vector<std::wstring>> places_of(const std::wstring& row, std::size_t count = 20,
                                                   const std::wstring& glyphs = L"墙门上下我喷") {
    std::vector<std::wstring> places;
    std::size_t at = 0;
    while (places.size() < count && at < row.size()) {
        if (row[at] == L' ') {
            if (at + 1 >= row.size() || row[at + 1] != L' ') return std::nullopt;
            places.push_back(L"  ");
            at += 2;
        } else if (glyphs.find(row[at]) != std::wstring::npos) {
            places.push_back(std::wstring(1, row[at]));
            at += 1;
        } else {
            return std::nullopt;
        }
    }
    if (places.size() < count) return std::nullopt;
    if (row.find_first_not_of(L' ', at) != std::wstring::npos) return std::nullopt;
    return places;
}

// The mileage of a whole flight frame: the heading, the ceiling and the
// floor whole, the player in the pipe once.
std::optional<int> whole_frame_mileage(const Screen& screen) {
    if (screen.size() < 17) return std::nullopt;
    const std::wstring& heading = screen[1];
    if (heading.rfind(mileage_label, 0) != 0) return std::nullopt;
    const std::size_t number_end = heading.find(L' ');
    int mileage = 0;
    try {
        mileage = std::stoi(heading.substr(mileage_label.size(), number_end));
    } catch (...) {
        return std::nullopt;
    }
    if (screen[0].find_first_not_of(L' ') == std::wstring::npos) return std::nullopt;
    int players = 0;
    for (std::size_t row = 2; row < 17; ++row) {
        const auto places = places_of(screen[row]);
        if (!places) return std::nullopt;
        for (const std::wstring& place : *places) {
            if (place == L"我") ++players;
            const bool edge = row == 2 || row == 16;
            if (edge && place != L"墙" && place != L"我" && place != L"喷") return std::nullopt;
        }
    }
    if (players != 1) return std::nullopt;
    for (std::size_t row = 17; row < screen.size(); ++row) {
        if (screen[row].find_first_not_of(L' ') != std::wstring::npos) return std::nullopt;
    }
    return mileage;
}

struct FlightReads {
    int reads = 0;        // reads from the first whole frame to the last
    int half_drawn = 0;   // of those, reads that showed no whole frame
    int backwards = 0;    // whole frames older than one read before
    int frames_seen = 0;  // distinct mileages
};

// From the flight's first frame to the end screen, the active buffer read
// every 2 ms.
void watch_flight(FlightReads& total) {
    HANDLE game_screen = open_console(L"CONOUT$");
    std::vector<std::optional<int>> reads;
    bool started = false;
    auto next = Clock::now();
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        const Screen screen = read_screen(game_screen);
        const std::optional<int> mileage = whole_frame_mileage(screen);
        if (!started && mileage) {
            started = true;
            tap('X', L'x');  // the flight starts at a key
        }
        if (started) reads.push_back(mileage);
        if (holds_text(screen, closing_line) || holds_text(screen, L"你一头撞在")) break;
        next += std::chrono::milliseconds(2);
        const auto now = Clock::now();
        if (next > now) {
            Sleep(static_cast<DWORD>(
                std::chrono::ceil<std::chrono::milliseconds>(next - now).count()));
        } else {
            next = now;
        }
    }
    CloseHandle(game_screen);
    std::size_t last = reads.size();
    while (last > 0 && !reads[last - 1]) --last;
    int previous = -1;
    for (std::size_t at = 0; at < last; ++at) {
        ++total.reads;
        if (!reads[at]) {
            ++total.half_drawn;
            continue;
        }
        if (*reads[at] < previous) ++total.backwards;
        if (*reads[at] != previous) ++total.frames_seen;
        previous = std::max(previous, *reads[at]);
    }
}

void fly_to_level8() {
    wait_for(menu_line);
    tap('2', L'2');
    wait_for(level_line);
    tap('4', L'4');
    wait_for(starts_soon);
    cut_story_until(mileage_label);
}

void flight(const std::wstring& exe, const std::wstring& tally_file) {
    SetEnvironmentVariableW(L"KINGFISHER_TEST_CONSOLE_TALLY", tally_file.c_str());
    const Game game = start_game(exe);
    log_in(L"Ag000");
    FlightReads total;
    for (int flight = 1; flight <= 6 && total.reads < reads_wanted; ++flight) {
        fly_to_level8();
        watch_flight(total);
        cut_story_until(closing_line);
        tap('X', L'x');
    }
    check(total.reads >= reads_wanted, std::to_string(total.reads) + " reads within flights, " +
                                           std::to_string(total.frames_seen) + " frames seen");
    check(total.half_drawn == 0,
          std::to_string(total.half_drawn) + " half-drawn reads of " + std::to_string(total.reads));
    check(total.backwards == 0, std::to_string(total.backwards) + " reads went back a frame");
    wait_for(menu_line);
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    const DWORD status = wait_exit(game);
    check(status == 130, "Ctrl+C in the menu: status " + std::to_string(status));
    std::ifstream tally_in(utf8(tally_file));
    std::string word;
    long frames = 0, writes = 0, most = -1;
    tally_in >> word >> frames >> word >> writes >> word >> most;
    check(frames > total.frames_seen && most == 1,
          "console writes: " + std::to_string(writes) + " for " + std::to_string(frames) +
              " frames, at most " + std::to_string(most) + " in one");
    note("Windows console (under wine): write calls per frame / half-drawn reads of " +
         std::to_string(total.reads) + ": " + std::to_string(most) + " / " +
         std::to_string(total.half_drawn));
}

// ---- the size notice ------------------------------------------------------

// A console grows its buffer before the window and reports the change at
// once, when the window is still small; a person's resize ends with both
// grown, which the report that follows here stands for.
void resize(HANDLE buffer, SHORT columns, SHORT rows) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(buffer, &info);
    const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    if (columns < info.dwSize.X || rows < info.dwSize.Y) {
        SetConsoleWindowInfo(buffer, TRUE, &window);
        SetConsoleScreenBufferSize(buffer, COORD{columns, rows});
        return;
    }
    SetConsoleScreenBufferSize(buffer, COORD{columns, rows});
    SetConsoleWindowInfo(buffer, TRUE, &window);
    INPUT_RECORD record{};
    record.EventType = WINDOW_BUFFER_SIZE_EVENT;
    record.Event.WindowBufferSizeEvent.dwSize = COORD{columns, rows};
    DWORD written = 0;
    HANDLE input = open_console(L"CONIN$");
    WriteConsoleInputW(input, &record, 1, &written);
    CloseHandle(input);
}

// The places of a row read as cells: each two cells, a glyph and the blank
// that pads it, or two blanks; nothing when a place is out of step.
std::optional<std::vector<std::wstring>> two_cell_places(const std::wstring& row, std::size_t count,
                                                         const std::wstring& glyphs) {
    std::vector<std::wstring> places;
    for (std::size_t at = 0; places.size() < count; at += 2) {
        if (at + 1 >= row.size() || row[at + 1] != L' ') return std::nullopt;
        if (row[at] != L' ' && glyphs.find(row[at]) == std::wstring::npos) return std::nullopt;
        places.push_back(row.substr(at, row[at] == L' ' ? 2 : 1));
    }
    return places;
}

// Level 8's pipe read as cells: its fifteen rows of twenty two-cell places.
void check_pipe(const Screen& cells) {
    int straight = 0;
    for (std::size_t row = 2; row < 17 && row < cells.size(); ++row) {
        if (two_cell_places(cells[row], 20, L"墙门上下我喷") &&
            cells[row].find_first_not_of(L' ', 40) == std::wstring::npos) {
            ++straight;
        } else {
            check(false,
                  "pipe row " + std::to_string(row) + " is crooked: [" + utf8(cells[row]) + "]");
        }
    }
    check(straight == 15, "level 8's pipe: fifteen rows of twenty places, two cells each");
}

void notice(const std::wstring& exe) {
    const Game game = start_game(exe);
    log_in(L"Ag000");
    fly_to_level8();
    // The first frame waits for a key: the console shrinks under it.
    HANDLE game_screen = open_console(L"CONOUT$");
    check_pipe(read_screen(game_screen, Read::cells));
    CONSOLE_SCREEN_BUFFER_INFO before{};
    GetConsoleScreenBufferInfo(game_screen, &before);
    resize(game_screen, 30, 12);
    Screen screen = wait_for(size_notice, 5.0);
    check(holds_text(screen, L"现在 30x12") && holds_text(screen, L"需要 "),
          "the size notice in a 30x12 console:\n" + shown(screen));
    check(!holds_text(screen, mileage_label), "the frame is not shown under the notice");
    resize(game_screen, before.dwSize.X, before.dwSize.Y);
    screen = wait_for(mileage_label, 5.0);
    check(!holds_text(screen, size_notice) && whole_frame_mileage(screen).has_value(),
          "the frame is back whole in the large console");
    CloseHandle(game_screen);
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    wait_exit(game);
}

// ---- straight rows ---------------------------------------------------------

// Level 1's maze on the console buffer: its ten rows of ten places each,
// every place two cells, the walls round it whole.
void straight(const std::wstring& exe) {
    const Game game = start_game(exe);
    log_in(L"A0000");
    tap('1', L'1');
    wait_for(L"第一关:初探矩阵");
    tap('4', L'4');
    wait_for(starts_soon);
    cut_story_until(L"按任意键继续游戏");
    tap('X', L'x');
    wait_for(L"尝试着使用W,A,S,D控制角色进入大门吧!");
    HANDLE game_screen = open_console(L"CONOUT$");
    const Screen maze = read_screen(game_screen, Read::cells);
    CloseHandle(game_screen);
    const auto top = std::find_if(maze.begin(), maze.end(),
                                  [](const std::wstring& row) { return row.rfind(L"墙", 0) == 0; });
    int rows = 0;
    for (auto row = top; row != maze.end() && row->rfind(L"墙", 0) == 0; ++row, ++rows) {
        const auto places = two_cell_places(*row, 10, L"墙门我钥");
        const bool edge = rows == 0 || rows == 9;
        const bool straight = places && places->front() == L"墙" && places->back() == L"墙" &&
                              (!edge || std::count(places->begin(), places->end(), L"墙") == 10) &&
                              row->find_first_not_of(L' ', 20) == std::wstring::npos;
        if (!straight)
            check(false, "maze row " + std::to_string(rows) + " is crooked: [" + utf8(*row) + "]");
    }
    if (rows != 10) check(false, "the maze has " + std::to_string(rows) + " rows:\n" + shown(maze));
    check(rows == 10, "level 1's maze: ten rows of ten places, two cells each");
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    wait_exit(game);
}

// ---- the ways out ---------------------------------------------------------

BOOL WINAPI outlive_interrupt(DWORD event) {
    return event == CTRL_C_EVENT ? TRUE : FALSE;
}

void way_out(const std::wstring& exe, const std::string& scenario) {
    const Game game = start_game(exe);
    wait_for(login_prompt);
    DWORD expected = 0;
    if (scenario == "interrupt") {
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        expected = 130;
    } else if (scenario == "bad-code") {
        type_line(L"A1000");
        expected = 1;
    } else {
        type_line(L"\x1a");
    }
    const DWORD status = wait_exit(game);
    check(status == expected, scenario + ": status " + std::to_string(status) + ", expected " +
                                  std::to_string(expected));
}

// Ctrl+C during the main menu's key wait ends the game; a key typed after
// that stays in the console's input for whatever reads next (the shell):
// no read of the ended game takes it.
void key_after_exit(const std::wstring& exe) {
    const Game game = start_game(exe);
    log_in(L"A0000");
    Sleep(300);  // the menu waits for a key
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    const DWORD status = wait_exit(game);
    check(status == 130, "key-after-exit: status " + std::to_string(status) + ", expected 130");
    HANDLE input = open_console(L"CONIN$");
    FlushConsoleInputBuffer(input);
    key_event('Q', L'q', 0, true);
    Sleep(300);
    DWORD events = 0;
    GetNumberOfConsoleInputEvents(input, &events);
    check(events == 1, "the key typed after the end waits in the console's input (" +
                           std::to_string(events) + " events there)");
    FlushConsoleInputBuffer(input);
    CloseHandle(input);
}

void check_player_console_back(HANDLE player, const std::string& scenario) {
    const Screen active = active_screen();
    check(holds_text(active, player_line) && !holds_text(active, login_prompt),
          scenario + ": the player's line is on the screen again:\n" + shown(active));
    check(read_screen(player) == active, scenario + ": the buffer shown is the player's own");
    HANDLE now = open_console(L"CONOUT$");
    CONSOLE_CURSOR_INFO cursor{};
    GetConsoleCursorInfo(now, &cursor);
    CloseHandle(now);
    check(cursor.bVisible != FALSE, scenario + ": the cursor is shown");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: console_watch GAME.EXE SCENARIO REPORT_FILE\n");
        return 2;
    }
    report.open(argv[3]);
    const int length = MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0);
    std::wstring exe(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, exe.data(), length);
    exe.resize(exe.size() - 1);
    const std::string scenario = argv[2];
    SetConsoleCtrlHandler(outlive_interrupt, TRUE);

    HANDLE player = open_console(L"CONOUT$");
    DWORD written = 0;
    const std::wstring line = player_line + L"\r\n";
    WriteConsoleW(player, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);

    if (scenario == "flight") {
        flight(exe, L"console.tally");
    } else if (scenario == "notice") {
        notice(exe);
    } else if (scenario == "straight") {
        straight(exe);
    } else if (scenario == "key-after-exit") {
        key_after_exit(exe);
    } else {
        way_out(exe, scenario);
    }
    check_player_console_back(player, scenario);
    return failed ? 1 : 0;
}
