// Level 4: rows of spikes close in from the top and the bottom one row a
// turn, too fast to reach the door. Easy mode halts them with the sum the TV
// gets wrong, normal mode calls up the TV's character and gets rid of it,
// and hard mode has a column where the spikes let the player through.
#include <array>
#include <optional>
#include <string_view>

#include "chapter1/chapter1.h"
#include "chapter1/chapter1_level.h"
#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {
namespace {

constexpr int level = 4;
constexpr int tv = 3;
constexpr int character_code = 9;

// Rows 0 to 14, columns 0 to 14.
constexpr Map<15, 15> initial_map{{
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 0
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 1
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 2
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 3
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 4
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 5
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 6
    {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 1},  // 7
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 8
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 9
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 10
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 11
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 12
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 13
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 14
}};

constexpr std::array<Look, 5> looks{{
    empty_look,
    {cell::wall, tile("墙"), 0xD},
    blue_door_look,
    {tv, tile("tile: television", "电"), 0xA},
    {character_code, tile("乐"), 0x2},
}};
constexpr Shown spikes_shown{tile("刺"), 0x8};

constexpr Pos start{7, 9};
constexpr Pos character_place{7, 10};
// The one column where the spikes of hard mode can be passed.
constexpr int pass_column = 11;
// The columns that A and D keep the player in.
constexpr int first_column = 1;
constexpr int last_column = 13;
// Each sum key counts once the count before it is reached: 1, 1, then 3.
constexpr int sums_before_three = 2;
constexpr int sums_halting = 3;

constexpr Attr hint_colour = 0xA;
constexpr std::string_view hint_called =
    "听了乐叔的离谱发言,你十分生气,1+1=2才对!你掏出手机打算投诉,恨不得马上喊一声‘是2!!!!!!!!’";
constexpr std::string_view hint_met = "你掏出手机,却发现电视里的乐叔凭空出现了!";
constexpr std::string_view hint_halted = "慢慢靠近的墙壁似乎停下了......";
constexpr std::string_view hint_quote =
    "电视里正在播放一段知名哲学家乐叔的名言:一加一等于三\n(提示:得数是一条关键线索)";
constexpr std::string_view achievement_line = "恭喜解锁成就:[数学天才!]";
constexpr std::string_view hint_found = "你发现了一台电视,按E键和电视交互";

constexpr std::string_view intro_easy =
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走6步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!";
constexpr std::string_view intro_other =
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走5步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!";
constexpr std::string_view win_easy = "你赶紧抓住机会向大门跑去,你进入了一片黑暗中......";
constexpr std::string_view win_normal =
    "你开始和发表离谱言论的乐叔争论,但他坚持不听 你气愤地输入了/kill指令 "
    "趁着乐叔倒下,尖刺都在为他悲伤,你趁机溜了出去, 进入了一片黑暗中......";
constexpr std::string_view win_hard =
    "你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去 你进入了一片黑暗中......";
constexpr std::string_view fail_text = "你被尖刺扎成了刺猬,通关失败\n按任意键返回首页";
constexpr Attr fail_colour = 0xE;
constexpr std::string_view win_closing = "按任意键返回首页";

enum class Character { absent, called, met };
enum class Hint { called, met, halted, none, quote, found };
enum class End { spiked, won };

struct Play {
    Grid grid{initial_map};
    Pos player = start;
    // Rows at or above the upper line and at or below the lower one are spikes.
    int upper = 0;
    int lower = 14;
    int sums = 0;
    bool tv_found = false;
    bool tv_on = false;
    Character character = Character::absent;
    bool killed = false;
    bool spike_pass = false;

    bool spike_row(int row) const { return row <= upper || row >= lower; }
};

Play new_play() {
    Play play;
    if (difficulty() == Difficulty::normal) {
        play.upper = 1;
        play.lower = 13;
    }
    return play;
}

Hint hint_of(const Play& play) {
    if (play.character == Character::called) return Hint::called;
    if (play.character == Character::met) return Hint::met;
    if (play.sums >= sums_halting && play.player.row != play.upper &&
        play.player.row != play.lower) {
        return Hint::halted;
    }
    if (!play.tv_found) return Hint::none;
    return play.tv_on ? Hint::quote : Hint::found;
}

std::string_view text_of(Hint hint) {
    switch (hint) {
        case Hint::called:
            return hint_called;
        case Hint::met:
            return hint_met;
        case Hint::halted:
            return hint_halted;
        case Hint::quote:
            return hint_quote;
        case Hint::found:
            return hint_found;
        default:
            return {};
    }
}

// Achievement 1 is won by seeing the TV's quote; returns whether it is new.
bool win_math_achievement() {
    const bool first = !achievement_won(0);
    win_achievement(0);
    return first;
}

// The hint lines without an empty line, then the grid with its spike rows
// across it; the player is not drawn in a spike row.
void draw_frame(Terminal& console, const Play& play, Hint hint, bool announce) {
    cls(console);
    if (hint != Hint::none) say(console, hint_colour, tr(text_of(hint)));
    if (announce) say(console, hint_colour, tr(achievement_line));
    if (hint == Hint::none) console.write("\n");
    draw_places(console, play.grid.rows(), play.grid.columns(), [&](Pos at) {
        return play.spike_row(at.row) ? spikes_shown
                                      : plain_view(play.grid, looks, play.player, at);
    });
}

// Before the wait: a player in a spike row dies, except in the pass column
// of hard mode, which lets the player through.
std::optional<End> spike_check(Play& play) {
    if (!play.spike_row(play.player.row)) return std::nullopt;
    const bool in_pass_column = play.player.column == pass_column;
    if (difficulty() != Difficulty::hard || !in_pass_column) return End::spiked;
    play.spike_pass = true;
    return End::won;
}

// No cell stops the player: A and D keep to the room's columns, W and S are
// never refused, and the spikes end any walk out of the room.
void move(Terminal& console, Pos& player) {
    if (held(console, 'A') && player.column > first_column) --player.column;
    if (held(console, 'D') && player.column < last_column) ++player.column;
    if (held(console, 'W')) --player.row;
    if (held(console, 'S')) ++player.row;
}

void count_sums(Terminal& console, Play& play) {
    if (difficulty() != Difficulty::easy) return;
    if (held(console, '1') && play.sums < sums_before_three) ++play.sums;
    if (held(console, '3') && play.sums == sums_before_three) ++play.sums;
}

bool stands_on(const Play& play, int code) {
    return play.grid.at(play.player) == code;
}

// The level's triggers in their order; each sees what the ones before did.
std::optional<End> triggers(Terminal& console, Play& play) {
    count_sums(console, play);
    if (held(console, '2') && play.tv_on && difficulty() == Difficulty::normal) {
        play.character = Character::called;
        play.grid.set(character_place, character_code);
    }
    if (stands_on(play, character_code)) play.character = Character::met;
    if (held(console, 'K') && stands_on(play, character_code)) {
        play.killed = true;
        return End::won;
    }
    if (stands_on(play, tv)) play.tv_found = true;
    if (held(console, 'E') && play.tv_found) {
        cls(console);
        play.tv_on = true;
    }
    if (stands_on(play, cell::door)) return End::won;
    if (play.sums < sums_halting) {
        ++play.upper;
        --play.lower;
    }
    return std::nullopt;
}

std::string_view win_text(const Play& play) {
    if (!play.killed && difficulty() == Difficulty::easy) return win_easy;
    return difficulty() == Difficulty::normal ? win_normal : win_hard;
}

void show_ending(Terminal& console, const Play& play, End end) {
    if (end == End::spiked) {
        cls(console);
        say(console, fail_colour, tr(fail_text));
        colorclear(console);
        pause(console);
        return;
    }
    ending_text(console, win_text(play));
    if (first_win_reward(console, chapter1_win(level))) colorclear(console);
    closing_line(console, win_closing);
    pause(console);
}

}  // namespace

void case4(Terminal& console) {
    intro_story(console, level, difficulty() == Difficulty::easy ? intro_easy : intro_other,
                IntroPrompt::after_empty_line);
    Play play = new_play();
    for (;;) {
        const Hint hint = hint_of(play);
        const bool announce = hint == Hint::quote && win_math_achievement();
        draw_frame(console, play, hint, announce);
        if (const std::optional<End> end = spike_check(play)) {
            show_ending(console, play, *end);
            return;
        }
        pause(console);
        move(console, play.player);
        if (exit(console)) return;
        if (const std::optional<End> end = triggers(console, play)) {
            show_ending(console, play, *end);
            return;
        }
    }
}

}  // namespace kf
