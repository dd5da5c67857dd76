// Level 8: a jet pack in a pipe that scrolls one column a tick. W lifts,
// gravity pulls, any wall ends the flight; the second half of the pipe is a
// quiz of four gates, each answered by flying through its upper or lower half.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "chapter2/chapter2.h"
#include "level/kit.h"
#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {
namespace {

namespace code {
constexpr int empty = 0;
constexpr int wall = 1;
constexpr int exit_door = 2;
constexpr int easy_door = 3;  // a door in easy mode, open air otherwise
constexpr int lower = 8;      // the lower answer
constexpr int upper = 9;      // the upper answer
}  // namespace code

constexpr int pipe_rows = 15;
constexpr int pipe_columns = 325;

// A block of the pipe: columns and rows, both inclusive, of one code.
struct Block {
    int first_column;
    int last_column;
    int first_row;
    int last_row;
    int code;
};

constexpr int w = code::wall;
// Every place not named here is empty. The pipe ends at column 324: nothing
// lies beyond it.
constexpr auto blocks = std::to_array<Block>({
    // columns   rows    code
    {0, 324, 0, 0, w},    // ceiling
    {0, 324, 14, 14, w},  // floor
    {0, 0, 1, 13, w},
    {77, 77, 1, 7, w},
    {88, 89, 1, 4, w},
    {88, 89, 11, 13, w},
    {94, 95, 8, 10, w},
    {99, 101, 1, 3, w},
    {124, 125, 11, 13, w},
    {126, 126, 1, 3, w},
    {126, 126, 11, 13, w},
    {127, 128, 1, 3, w},
    {133, 133, 13, 13, w},
    {134, 134, 11, 13, w},
    {135, 135, 1, 2, w},
    {135, 135, 13, 13, w},
    {136, 136, 1, 3, w},
    {138, 138, 1, 2, w},
    // row 7 of the gates and of the dividers in front of them
    {171, 175, 7, 7, w},
    {201, 206, 7, 7, w},
    {223, 228, 7, 7, w},
    {243, 248, 7, 7, w},
    {237, 237, 1, 13, code::easy_door},
    {278, 278, 1, 3, w},
    {280, 280, 1, 3, w},
    {279, 279, 1, 8, w},
    {294, 294, 1, 13, code::exit_door},
    {324, 324, 1, 13, w},
});

// Gates 1 to 4: answer cells above and below their wall in row 7, the
// upper answer on top when the pipe is built.
constexpr std::array<int, 4> gate_columns{175, 206, 228, 248};
constexpr int gate3_column = gate_columns[2];
constexpr int gate4_column = gate_columns[3];
constexpr int last_column_flown = 299;

// Sets the halves of a gate: `top` in rows 1 to 6, the other answer below.
void set_gate(Grid& pipe, int column, int top) {
    const int bottom = top == code::upper ? code::lower : code::upper;
    for (int row = 1; row <= 6; ++row) pipe.set({row, column}, top);
    for (int row = 8; row <= 13; ++row) pipe.set({row, column}, bottom);
}

Grid build_pipe() {
    Grid pipe(pipe_rows, pipe_columns, code::empty);
    for (const Block& block : blocks) {
        for (int column = block.first_column; column <= block.last_column; ++column) {
            for (int row = block.first_row; row <= block.last_row; ++row) {
                pipe.set({row, column}, block.code);
            }
        }
    }
    for (int column : gate_columns) set_gate(pipe, column, code::upper);
    return pipe;
}

// The column after the quiz opens in its middle and closes lower down.
void reshape_last_column(Grid& pipe) {
    constexpr int column = 279;
    for (int row = 4; row <= 7; ++row) pipe.set({row, column}, code::empty);
    for (int row = 10; row <= 12; ++row) pipe.set({row, column}, code::wall);
}

struct Message {
    std::string_view text;
    Attr attribute;
};

// The messages of stages 1 to 10; stage 7 has its own in hard mode.
constexpr std::array<Message, 10> stage_messages{{
    {"按W上升 碰到墙壁就会G", 0xD},
    {"太棒了,看来你已经熟悉了基本操作!", 0xE},
    {"既然这样,就给你上点小难度吧!", 0x9},
    {"这都能过去!!! 厉害啊!!!", 0xD},
    {"为了防止你玩游戏大脑爆炸,给你来一些计算题吧!", 0xE},
    {"32+57=?  上:89  下:90", 0x9},
    {"58/29=? 上:2  下:2.2", 0x9},
    {"250/2=?  上:125  下:135", 0x9},
    {"32*5+1=?  上:161  下:171", 0x9},
    {"!你居然算出来了所有的题!接下来没有内容了,随便玩玩吧", 0xD},
}};
constexpr Message hard_stage7{"10%+58/29+0.3=?  上:2.3  下:2.4", 0x9};

Message stage_message(int stage) {
    if (stage == 7 && difficulty() == Difficulty::hard) return hard_stage7;
    return stage_messages[static_cast<std::size_t>(stage - 1)];
}

// What the map does when the flight passes a mark.
enum class Trigger {
    none,
    swap_gate3,
    swap_gate4,
    swap_gate4_back,
    reshape_last_column,
};

// Stages and gate triggers by mileage, each row overriding the ones above
// it; a gate trigger changes the map on the tick it is set.
struct Threshold {
    int above;        // applies to mileages greater than this
    int stage;        // 0: leaves the stage
    Trigger trigger;  // none: leaves the trigger
};
constexpr std::array<Threshold, 13> thresholds{{
    {49, 2, Trigger::none},
    {69, 3, Trigger::none},
    {139, 4, Trigger::none},
    {149, 5, Trigger::none},
    {159, 6, Trigger::none},
    {179, 7, Trigger::none},
    {209, 8, Trigger::none},
    {219, 0, Trigger::swap_gate3},
    {229, 9, Trigger::none},
    {234, 0, Trigger::swap_gate4},
    {239, 0, Trigger::swap_gate4_back},
    {249, 10, Trigger::none},
    {271, 0, Trigger::reshape_last_column},
}};

constexpr std::string_view intro =
    "你来到了一个管道中,你试图向四周探索,却发现自己根本无法移动 "
    "地上有一个喷气背包,你试图背上它,结果真的起飞了 你决定继续向前探索... "
    "注意:由于喷气背包的加速度太大,起飞后你只要碰到墙就会被撞飞,按W上升";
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

// Under the first frame's pipe where the terminal sends only the characters
// typed: there each W typed lifts for one tick, so that tapping flaps, and a
// W held climbs once the keyboard repeats it.
constexpr std::string_view characters_hint =
    "这个终端分不出按住和松开:每按一下W就喷一下气,快速连按W才能一直往上飞";

constexpr Millis tick{50};
constexpr int start_row = 6;
constexpr int rise_step = -2;
constexpr int fall_step = 1;  // gravity, which is also the fall limit
constexpr int view_behind = 2;
constexpr int view_width = 20;

enum class Result { flying, crashed, exit_reached, wrong_answer, left };

// The start column of each debug start mode; any other mode starts at 2.
int start_column() {
    switch (debug_start()) {
        case 1:
            return 150;
        case 2:
            return 215;
        case 3:
            return 250;
        default:
            return 2;
    }
}

struct Flight {
    Grid pipe = build_pipe();
    Pos player{start_row, start_column()};
    int stage = 1;
    Trigger trigger = Trigger::none;
    int mileage() const { return player.column - 2; }
};

void settle_stage(Flight& flight) {
    for (const Threshold& threshold : thresholds) {
        if (flight.mileage() <= threshold.above) continue;
        if (threshold.stage != 0) flight.stage = threshold.stage;
        if (threshold.trigger != Trigger::none) flight.trigger = threshold.trigger;
    }
}

void apply_trigger(Flight& flight) {
    switch (flight.trigger) {
        case Trigger::swap_gate3:
            set_gate(flight.pipe, gate3_column, code::lower);
            flight.trigger = Trigger::none;
            break;
        case Trigger::swap_gate4:
            set_gate(flight.pipe, gate4_column, code::lower);
            break;
        case Trigger::swap_gate4_back:
            set_gate(flight.pipe, gate4_column, code::upper);
            break;
        case Trigger::reshape_last_column:
            reshape_last_column(flight.pipe);
            break;
        case Trigger::none:
            break;
    }
}

constexpr Shown flame{tile("喷"), 0x9};

Shown place_shown(const Flight& flight, Pos at) {
    if (at == flight.player) return player_shown;
    if (at == Pos{flight.player.row, flight.player.column - 1}) return flame;
    static constexpr std::array<Look, 5> looks{{
        green_wall_look,
        blue_door_look,
        {code::lower, tile("下"), 0xC},
        {code::upper, tile("上"), 0x9},
        {code::easy_door, tile("门"), 0x9},
    }};
    const int cell = flight.pipe.at(at).value_or(code::empty);
    if (cell == code::easy_door && difficulty() != Difficulty::easy) {
        return look_of(looks, code::empty);
    }
    return look_of(looks, cell);
}

void draw_view(Terminal& console, const Flight& flight) {
    const int first_column = flight.player.column - view_behind;
    draw_places(console, pipe_rows, view_width, [&](Pos at) {
        return place_shown(flight, Pos{at.row, first_column + at.column});
    });
}

// The gate cell that is the wrong answer in each of stages 1 to 10, by the
// stage in force when the player reaches it; code::empty where no answer is
// wrong.
constexpr std::array<int, 10> wrong_answers{{
    code::empty,
    code::empty,
    code::empty,
    code::empty,
    code::empty,
    code::lower,
    code::upper,
    code::lower,
    code::lower,
    code::empty,
}};

// The cell the player stands in after a move; above the map is the ceiling.
Result cell_test(const Flight& flight) {
    const int cell = flight.pipe.at(flight.player).value_or(code::wall);
    if (cell == code::wall) return Result::crashed;
    if (cell == code::exit_door) return Result::exit_reached;
    if (cell == code::easy_door && difficulty() == Difficulty::easy) return Result::exit_reached;
    const int wrong = wrong_answers[static_cast<std::size_t>(flight.stage - 1)];
    if (wrong != code::empty && cell == wrong) return Result::wrong_answer;
    return Result::flying;
}

// The frame of a tick up to the view: the stage settled on the previous tick
// and the mileage; then the stage and the map catch up with the mileage.
void draw_heading(Terminal& console, const Flight& flight) {
    cls(console);
    const Message message = stage_message(flight.stage);
    say(console, message.attribute, tr(message.text));
    say(console, 0x9, fill(tr("累计里程:{}"), {std::to_string(flight.mileage())}));
}

// The flight waits on its frame for a key: before it starts, and after the
// game was away (stopped, its page hidden, its console unfocused), so that
// the player is back before it goes on. W pressed or repeated before is no
// such key. True when it waited.
bool waits_for_player(Terminal& console, bool first_frame) {
    if (first_frame) {
        if (!console.keys_exact()) say(console, 0x8, tr(characters_hint));
        pause(console);
    } else if (console.was_away()) {
        console.forget_presses();
        pause(console);
    } else {
        return false;
    }
    console.was_away();  // a stop during the wait costs the flight nothing
    return true;
}

// The deadline of the next tick: one tick after this tick's. A tick more
// than a tick late (the game stood still: a debugger, swapping, a write
// that blocked) counts afresh from now, so that the ticks it missed are not
// flown at once.
Clock::time_point next_deadline(Clock::time_point deadline, Clock::time_point now) {
    return (now - deadline > tick ? now : deadline) + tick;
}

// Flies until the flight ends; one tick every 50 ms counted from the last
// tick's deadline, so a slow frame does not slow the pipe.
Result fly(Terminal& console) {
    Flight flight;
    Clock::time_point deadline{};
    for (bool first_frame = true;; first_frame = false) {
        draw_heading(console, flight);
        settle_stage(flight);
        apply_trigger(flight);
        if (flight.player.column > last_column_flown) return Result::exit_reached;
        draw_view(console, flight);
        if (waits_for_player(console, first_frame)) deadline = console.now();
        if (const Result result = cell_test(flight); result != Result::flying) return result;
        if (exit(console)) return Result::left;
        const bool lift = held(console, 'W');
        flight.player.row += lift ? rise_step : fall_step;
        flight.player.column += 1;
        deadline = next_deadline(deadline, console.now());
        console.sleep_until(deadline);
    }
}

// An end screen waits for a key pressed after it shows, not for the W still
// held from the flight.
void end_wait(Terminal& console) {
    console.forget_presses();
    pause(console);
}

void show_fail(Terminal& console, std::string_view text) {
    ending_text(console, text);
    closing_line(console, closing);
    end_wait(console);
}

void show_exit(Terminal& console) {
    ending_text(console, exit_text);
    put(console, 0xE, "\n");
    say(console, 0xE, tr(finale));
    colorclear(console);
    first_win_reward(console, FirstWin{2, 1, 15});
    end_wait(console);
}

}  // namespace

void case8(Terminal& console) {
    cls(console);
    print(console, std::string(tr(intro)));
    // A Ctrl+Z that cut the story short does not start the flight too.
    console.forget_presses();
    const Result result = fly(console);
    console.forget_presses();
    switch (result) {
        case Result::crashed:
            show_fail(console, crash_text);
            break;
        case Result::wrong_answer:
            show_fail(console, wrong_text);
            break;
        case Result::exit_reached:
            show_exit(console);
            break;
        default:
            break;
    }
}

}  // namespace kf
