// Level 6: a maze of traps between the player and an elevator. Walls that
// can be walked through, a spike that springs up underfoot, a floor that
// throws the player back, a door in the top wall, and in normal and hard mode
// a monster that crosses the maze diagonally and leaves spikes behind. A
// spike sends the player back to the start; the elevator takes the player
// down and ends the level.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "chapter1/chapter1.h"
#include "chapter1/chapter1_level.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {
namespace {

constexpr int level = 6;
constexpr int elevator_wall = 3;  // blocks only a step down
constexpr int dark_wall = 4;      // a darker wall that can be walked through
constexpr int spike = 6;
constexpr int false_wall = 9;  // looks like a wall, can be walked through

// Rows 0 to 9 are the maze, rows 10 to 14 the elevator shaft below it.
constexpr Map<15, 15> initial_map{{
    {1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1},  // 0
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1},  // 1
    {1, 4, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1},  // 2
    {1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1},  // 3
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1},  // 4
    {1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1},  // 5
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1},  // 6
    {1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1},  // 7
    {1, 0, 0, 9, 0, 9, 0, 9, 9, 0, 0, 0, 0, 0, 1},  // 8
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 3, 1},  // 9
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0},  // 10
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0},  // 11
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 0},  // 12
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 13
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 14
}};

// What the elevator ride shows; spikes and false walls are blank in it.
constexpr std::array<Look, 5> ride_looks{{
    empty_look,
    green_wall_look,
    blue_door_look,
    {elevator_wall, tile("墙"), 0x9},
    {dark_wall, tile("墙"), 0x2},
}};
constexpr std::array<Look, 7> looks{{
    ride_looks[0],
    ride_looks[1],
    ride_looks[2],
    ride_looks[3],
    ride_looks[4],
    {spike, tile("刺"), 0x8},
    {false_wall, tile("墙"), 0xA},
}};
constexpr Shown monster_shown{tile("怪"), 0xC};

constexpr Pos start{1, 1};
constexpr Pos monster_start{6, 9};
// Where the easy-mode monster is parked, never drawn.
constexpr Pos monster_parked{0, 0};
// W from below the top wall enters it in normal and hard mode.
constexpr Pos below_top_wall{1, 5};
constexpr Pos in_top_wall{0, 5};
constexpr int top_door_row = 0;
constexpr Pos top_door_lands{6, 11};
// Easy mode: reaching this place closes the way down on the right and shows
// two false walls of row 8 as gaps.
constexpr Pos turn_trap{6, 13};
constexpr Pos turn_trap_closes{7, 13};
constexpr std::array<Pos, 2> turn_trap_opens{{{8, 7}, {8, 8}}};
// The floor that throws the player back up and walls itself off.
constexpr int floor_trap_row = 7;
constexpr int floor_trap_first = 5;
constexpr int floor_trap_last = 7;
constexpr Pos floor_trap_opens{6, 5};
constexpr Pos sprung_spike{1, 6};

// The player keeps to rows 1 to 9 and columns 1 to 14 (the bound is tested
// on the coordinate a step changes); a step down is also refused by the
// elevator's walls.
constexpr Bounds reach{1, 9, 1, 14};
constexpr std::array<int, 2> down_blocks{cell::wall, elevator_wall};
constexpr MoveRule across_and_up{reach, walls_block};
constexpr MoveRule down_rule{reach, down_blocks};

// The elevator ride: three frames a second apart, the car sinking a row each.
struct Change {
    Pos at;
    int code;
};
struct RideFrame {
    int player_row;
    std::span<const Change> changes;
};
constexpr int ride_column = 12;
constexpr std::array<Change, 10> ride_first{{{{9, 11}, 1},
                                             {{9, 12}, 1},
                                             {{9, 13}, 1},
                                             {{10, 11}, 3},
                                             {{10, 12}, 2},
                                             {{10, 13}, 3},
                                             {{12, 12}, 0},
                                             {{13, 11}, 3},
                                             {{13, 12}, 3},
                                             {{13, 13}, 3}}};
constexpr std::array<Change, 8> ride_second{{{{10, 11}, 0},
                                             {{10, 12}, 0},
                                             {{10, 13}, 0},
                                             {{11, 11}, 3},
                                             {{11, 12}, 2},
                                             {{11, 13}, 3},
                                             {{12, 12}, 0},
                                             {{13, 12}, 0}}};
constexpr std::array<Change, 4> ride_third{
    {{{11, 11}, 0}, {{11, 12}, 0}, {{11, 13}, 0}, {{12, 12}, 2}}};
constexpr std::array<RideFrame, 3> ride{{{11, ride_first}, {12, ride_second}, {13, ride_third}}};
constexpr Seconds ride_frame_seconds{1};

constexpr std::string_view intro =
    "你从黑暗里冲了出来,来到了另一个矩阵里 "
    "你发现矩阵对面有一个电梯,你想赶紧跑过去 "
    "不知为什么,你有一种不好的预感...";
constexpr std::string_view spiked_text = "你被突然出现的尖刺扎成了刺猬";

struct Play {
    Grid grid{initial_map};
    Pos player = start;
    Pos monster = monster_start;
};

bool monster_shows() {
    return difficulty() != Difficulty::easy;
}

Shown view_of(const Play& play, Pos at) {
    if (monster_shows() && at == play.monster) return monster_shown;
    const int code = play.grid.at(at).value_or(cell::empty);
    if (code == spike) return look_of(looks, spike);
    if (at == play.player) return player_shown;
    return look_of(looks, code);
}

void draw_frame(Terminal& console, const Play& play) {
    cls(console);
    draw_places(console, play.grid.rows(), play.grid.columns(),
                [&](Pos at) { return view_of(play, at); });
    colorclear(console);
}

// A spike under the player at the frame: the message, back to the start and
// a wait. The spike stays.
bool spiked(Terminal& console, Play& play) {
    if (play.grid.at(play.player) != spike) return false;
    put(console, hint_attribute, "\n" + std::string(tr(spiked_text)) + "\n");
    play.player = start;
    pause(console);
    return true;
}

void moves(Terminal& console, Play& play) {
    for (const Direction& direction : move_keys) {
        if (!held(console, direction.key)) continue;
        if (direction.key == dir::up.key && difficulty() != Difficulty::easy &&
            play.player == below_top_wall) {
            play.player = in_top_wall;
            continue;
        }
        step(play.grid, direction.key == dir::down.key ? down_rule : across_and_up, play.player,
             direction);
    }
}

void easy_turn_trap(Play& play) {
    if (difficulty() != Difficulty::easy || play.player != turn_trap) return;
    play.grid.set(turn_trap_closes, cell::wall);
    for (const Pos gap : turn_trap_opens) play.grid.set(gap, cell::empty);
}

void floor_trap(Play& play) {
    if (play.player.row != floor_trap_row || play.player.column < floor_trap_first ||
        play.player.column > floor_trap_last) {
        return;
    }
    play.player.row -= 1;
    play.grid.set(floor_trap_opens, cell::empty);
    for (int column = floor_trap_first; column <= floor_trap_last; ++column) {
        play.grid.set({floor_trap_row, column}, cell::wall);
    }
}

// Two rows and two columns a turn towards the player (away on a tie), and a
// spike wherever it lands. From column 13 it can step to column 15, past the
// right edge: that turn it drops no spike, as there is no cell to hold one,
// and the next turn brings it back to column 13.
void monster_moves(Play& play) {
    if (difficulty() == Difficulty::easy) {
        play.monster = monster_parked;
        return;
    }
    play.monster.row += play.player.row >= play.monster.row ? 2 : -2;
    play.monster.column += play.player.column >= play.monster.column ? 2 : -2;
    if (play.grid.contains(play.monster)) play.grid.set(play.monster, spike);
}

void spring_spike(Play& play) {
    if (play.player == sprung_spike) play.grid.set(sprung_spike, spike);
}

Shown ride_view(const Play& play, Pos at) {
    if (at == play.player) return player_shown;
    return look_of(ride_looks, play.grid.at(at).value_or(cell::empty));
}

// The car goes down with the player in it, a frame a second, then the first
// win pays.
void elevator_ride(Terminal& console, Play& play) {
    for (std::size_t frame = 0; frame < ride.size(); ++frame) {
        if (frame > 0) cls(console);
        for (const Change& change : ride[frame].changes) play.grid.set(change.at, change.code);
        play.player = {ride[frame].player_row, ride_column};
        draw_places(console, play.grid.rows(), play.grid.columns(),
                    [&](Pos at) { return ride_view(play, at); });
        wait(console, ride_frame_seconds);
    }
    first_win_reward(console, chapter1_win(level));
    pause(console);
}

}  // namespace

void case6(Terminal& console) {
    intro_story(console, level, intro, IntroPrompt::after_empty_line);
    Play play;
    for (;;) {
        draw_frame(console, play);
        if (spiked(console, play)) continue;
        pause(console);
        if (exit(console)) return;
        moves(console, play);
        easy_turn_trap(play);
        floor_trap(play);
        monster_moves(play);
        spring_spike(play);
        if (play.grid.at(play.player) != cell::door) continue;
        if (play.player.row == top_door_row) {
            play.player = top_door_lands;
            continue;
        }
        cls(console);
        elevator_ride(console, play);
        return;
    }
}

}  // namespace kf
