// Level 5: a dark maze seen through a small window around the player. The
// torch widens it, the key opens the wall under the exit door, and a monster
// that wakes in its corridor chases the player two cells a turn, smashing
// whatever it crosses. The energy gun blows it up for an ending of its own.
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

constexpr int level = 5;
constexpr int torch = 3;
constexpr int key = 4;
constexpr int monster = 5;
constexpr int false_wall = 6;  // looks like a wall, lets the player through
constexpr int beam = 7;

// Rows 0 to 9, columns 0 to 29.
// clang-format off
constexpr Map<10, 30> initial_map{{
    {1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1},  // 0
    {1,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,1,0,1,1,1,1,0,1,0,1,2,1},  // 1
    {1,0,1,1,1,1,1,0,1,1,1,0,0,1,1,0,0,1,0,0,0,0,0,0,0,1,0,1,1,1},  // 2
    {1,0,1,0,0,0,0,0,0,1,0,0,1,0,1,0,0,1,1,0,1,1,1,1,0,1,0,0,0,1},  // 3
    {1,0,0,0,0,1,1,0,0,0,0,1,0,0,1,0,0,1,0,0,1,1,1,1,0,1,0,1,0,1},  // 4
    {1,0,1,0,1,1,1,0,1,1,0,1,0,0,1,0,0,0,0,0,0,0,1,1,0,0,0,0,1,1},  // 5
    {1,0,0,0,0,1,1,0,0,1,0,1,0,1,1,0,0,0,0,0,1,0,1,1,0,0,0,0,1,1},  // 6
    {1,6,1,1,0,1,1,1,1,0,0,1,1,1,1,1,1,0,1,0,1,0,1,1,0,1,0,0,0,1},  // 7
    {1,3,0,0,0,1,1,0,0,0,5,1,0,0,1,0,0,0,0,0,1,1,1,1,0,0,0,1,1,1},  // 8
    {1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1},  // 9
}};
// clang-format on

constexpr std::array<Look, 8> looks{{
    empty_look,
    green_wall_look,
    blue_door_look,
    {torch, tile("tile: torch", "电"), 0xC},
    {key, tile("钥"), 0x6},
    {monster, tile("怪"), 0x7},
    {false_wall, tile("墙"), 0xA},
    {beam, tile("光"), 0xB},
}};

constexpr Pos start{1, 1};
constexpr Pos monster_start{8, 10};
constexpr Pos torch_place{8, 1};
constexpr Pos key_after_torch{1, 10};
constexpr Pos hard_key_place{5, 10};  // on a wake cell
constexpr Pos wall_under_door{2, 28};
constexpr Pos trap_step{8, 3};
constexpr Pos trap_wall{8, 2};
// The wake cells: column 10 from row 5 down, the monster's corridor.
constexpr int wake_row = 5;
constexpr int wake_column = 10;

constexpr int dark_radius = 1;
constexpr int torch_radius = 3;
constexpr int chase_radius = 5;

// Column 29 holds the border that the player may never pass: the player
// stays left of it until a monster would smash it, which it never does.
constexpr MoveRule move_rule{{1, 9, 1, 29}, walls_block};

constexpr std::string_view hint_chased = "你发现了一只怪物,怪物也发现了你...";
constexpr std::string_view hint_torch = "你拾取了道具:手电筒x1,你可以看到更大范围内的物品了...";
constexpr std::string_view hint_key = "你拾取了道具:钥匙x1\n快去寻找通关的大门吧!";
constexpr std::string_view hint_gun_owner =
    "看来你也不是第一次玩了,既然你已经买下了枪械,就快去和怪物决一死战吧!";

constexpr std::string_view intro =
    "你来到了一个黑暗的空间,你根本看不清前面有什么东西, 回去的路也被阻断了,你只能在黑暗中继续探索 "
    "你只能看到以自己为中心一定范围内的路况 你只能尽可能快地离开了...";
constexpr Tile blast = tile("炸");
constexpr int blast_rows = 10;
constexpr int blast_columns = 30;
constexpr std::string_view gun_text =
    "你用能量弹枪发射的能量光束炸毁了整个矩阵,怪物也随之被打飞 "
    "恭喜该名二周目玩家获得成就:['钞'能力的力量!] 已对玩家发送金币奖励";
constexpr std::string_view caught_text = "你被怪物抓住了 过关失败";
constexpr std::string_view caught_closing = "按下任意键返回首页";
constexpr std::string_view win_text =
    "在你的不懈努力下,终于找到了这个矩阵的出口 你赶紧推开大门,耀眼的阳光瞬间穿透了整个矩阵 "
    "你赶紧大步迈了出去...";
constexpr std::string_view achievement_line = "恭喜获得成就:[极限拉扯I] !";
constexpr int gun_coins = 10;

enum class Monster { asleep, chasing, caught };
// A shot is fired in one turn, shown in the next, and ends the play then.
enum class Beam { idle, fired, shown };
enum class End { gun, caught, won };

struct Play {
    Grid grid{initial_map};
    Pos player = start;
    Pos monster_place = monster_start;  // the grid holds the monster's code there too
    int radius = dark_radius;
    bool torch_taken = false;
    bool key_taken = false;
    Monster monster_state = Monster::asleep;
    Beam beam_state = Beam::idle;
};

Play new_play() {
    Play play;
    if (difficulty() == Difficulty::hard) {
        play.grid.set(torch_place, cell::empty);
        play.grid.set(hard_key_place, key);
    }
    return play;
}

// The view only grows: the torch, then the monster awake.
void widen_view(Play& play) {
    if (play.monster_state == Monster::chasing) {
        play.radius = chase_radius;
    } else if (play.torch_taken && !play.key_taken) {
        play.radius = torch_radius;
    }
}

// The hint lines, without an empty line after them.
void draw_hints(Terminal& console, const Play& play) {
    if (play.monster_state == Monster::chasing) {
        say(console, hint_attribute, tr(hint_chased));
    } else if (play.torch_taken && !play.key_taken) {
        say(console, hint_attribute, tr(hint_torch));
    } else if (play.key_taken) {
        say(console, 0x6, tr(hint_key));
    }
    if (has_gun()) say(console, 0xB, tr(hint_gun_owner));
}

// The beam of a shot fills the eight cells around the monster.
void light_beam(Play& play) {
    if (play.beam_state != Beam::fired) return;
    play.beam_state = Beam::shown;
    for (int rows = -1; rows <= 1; ++rows) {
        for (int columns = -1; columns <= 1; ++columns) {
            if (rows == 0 && columns == 0) continue;
            play.grid.set({play.monster_place.row + rows, play.monster_place.column + columns},
                          beam);
        }
    }
}

void draw_frame(Terminal& console, const Play& play) {
    cls(console);
    draw_hints(console, play);
    draw_places(console, play.grid.rows(), play.grid.columns(), [&](Pos at) {
        if (const std::optional<Shown> covered = darkness(play.player, play.radius, at)) {
            return *covered;
        }
        return look_of(looks, play.grid.at(at).value_or(cell::empty));
    });
}

bool stands_on(const Play& play, int code) {
    return play.grid.at(play.player) == code;
}

void pick_up(Play& play) {
    if (stands_on(play, torch)) {
        play.grid.set(play.player, cell::empty);
        play.torch_taken = true;
        play.grid.set(key_after_torch, key);
    }
    if (stands_on(play, key)) {
        play.grid.set(play.player, cell::empty);
        play.key_taken = true;
        play.grid.set(wall_under_door, cell::empty);
    }
}

// Normal mode walls off the way back along row 8 to the torch.
void spring_trap(Play& play) {
    if (difficulty() == Difficulty::normal && play.player == trap_step) {
        play.grid.set(trap_wall, cell::wall);
    }
}

// The monster moves two cells towards the player and clears every cell it
// crosses or leaves, walls included. It keeps off the east border: a step
// that would land on it or past it is not taken.
void monster_step(Play& play) {
    // On the grid a step of two cells stays within an int.
    const FarPos step_to = chase_step(far_of(play.monster_place), play.player);
    const Pos landing{static_cast<int>(step_to.row), static_cast<int>(step_to.column)};
    const Pos crossed{(play.monster_place.row + landing.row) / 2,
                      (play.monster_place.column + landing.column) / 2};
    play.grid.set(play.monster_place, cell::empty);
    if (landing.column < play.grid.columns() - 1) {
        play.grid.set(crossed, cell::empty);
        play.monster_place = landing;
    }
    play.grid.set(play.monster_place, monster);
}

bool on_wake_cell(Pos player) {
    return player.row >= wake_row && player.column == wake_column;
}

// The steps after the leave test, in their order.
std::optional<End> triggers(Play& play) {
    pick_up(play);
    spring_trap(play);
    if (play.monster_state == Monster::chasing && play.beam_state == Beam::idle) {
        monster_step(play);
        if (stands_on(play, monster)) {
            play.monster_state = Monster::caught;
            return End::caught;
        }
    }
    if (on_wake_cell(play.player)) play.monster_state = Monster::chasing;
    if (stands_on(play, cell::door)) return End::won;
    return std::nullopt;
}

void gun_ending(Terminal& console) {
    cls(console);
    console.set_attribute(0xB);
    for (int row = 0; row < blast_rows; ++row) {
        for (int column = 0; column < blast_columns; ++column) console.write(drawn(blast));
        console.write("\n");
    }
    wait(console, Seconds(1));
    ending_text(console, gun_text);
    get_coin(console, gun_coins);
    win_achievement(2);
    pause(console);
}

// The first win pays, announces achievement 2 when the monster has left its
// cell, and then saves, so that the save carries the achievement.
void win_ending(Terminal& console, const Play& play) {
    ending_text(console, win_text);
    if (pay_first_win(console, chapter1_win(level))) {
        if (play.monster_place != monster_start) {
            if (!achievement_won(1)) win_achievement(1);
            console.write("\n");
            say(console, 0xA, tr(achievement_line));
        }
        save_progress(console);
    }
    pause(console);
}

void show_ending(Terminal& console, const Play& play, End end) {
    switch (end) {
        case End::gun:
            gun_ending(console);
            return;
        case End::caught:
            fail_ending(console, caught_text, caught_closing);
            return;
        case End::won:
            win_ending(console, play);
            return;
    }
}

}  // namespace

void case5(Terminal& console) {
    intro_story(console, level, intro, IntroPrompt::after_empty_line);
    cls(console);
    Play play = new_play();
    for (;;) {
        widen_view(play);
        light_beam(play);
        draw_frame(console, play);
        pause(console);
        move_by_keys(console, play.grid, move_rule, play.player);
        if (play.beam_state == Beam::shown) {
            wait(console, Seconds(1));
            show_ending(console, play, End::gun);
            return;
        }
        if (gun_fires_at(console, play.player, far_of(play.monster_place))) {
            play.beam_state = Beam::fired;
        }
        if (exit(console)) return;
        if (const std::optional<End> end = triggers(play)) {
            show_ending(console, play, *end);
            return;
        }
    }
}

}  // namespace kf
