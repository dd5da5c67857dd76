// Level 7, the boss: a dark maze, a torch, a chasing monster, bullets and
// three rules above the grid. Coming near the boss lights the maze and starts
// a wall of spikes sweeping in from the left. The rules lie: the yellow
// bullet drives the ammo negative, and one shot at the boss then takes it
// past the lowest count, which the game reads as an overflow to endless
// ammo: the boss falls. A shot with any other count is punished.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "chapter1/chapter1.h"
#include "chapter1/chapter1_level.h"
#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {
namespace {

constexpr int level = 7;
constexpr int blue_wall = 3;
constexpr int torch = 4;
constexpr int blue_bullet = 5;
constexpr int yellow_bullet = 6;
constexpr int sealed_door = 9;
constexpr int spike = -1;
constexpr int beam = -2;

// Rows 0 to 24, columns 0 to 29.
constexpr Map<25, 30> initial_map{{
    {3, 9, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 0
    {3, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1,
     0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1},  // 1
    {3, 0, 3, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
     0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1},  // 2
    {3, 0, 3, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0,
     0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1},  // 3
    {1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1,
     1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1},  // 4
    {1, 4, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0,
     0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},  // 5
    {1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1,
     0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1},  // 6
    {1, 0, 0, 0, 0, 5, 1, 0, 1, 0, 0, 0, 0, 0, 1,
     0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1},  // 7
    {1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1,
     0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1},  // 8
    {1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1,
     0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1},  // 9
    {1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1,
     1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1},  // 10
    {1, 0, 1, 0, 0, 0, 0, 0, 0, 5, 1, 0, 1, 0, 0,
     0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1},  // 11
    {1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0,
     0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1},  // 12
    {1, 0, 1, 5, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1,
     0, 1, 0, 6, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1},  // 13
    {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1,
     0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1},  // 14
    {1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1,
     0, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1},  // 15
    {1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1,
     0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},  // 16
    {1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1,
     0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1},  // 17
    {1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1,
     0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1},  // 18
    {1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1,
     1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1},  // 19
    {1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0,
     0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1},  // 20
    {1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1,
     1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1},  // 21
    {1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0,
     0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1},  // 22
    {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1,
     0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 23
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 24
}};

constexpr std::array<Look, 9> looks{{
    empty_look,
    green_wall_look,
    {blue_wall, tile("墙"), 0x9},
    {torch, tile("tile: torch", "电"), 0xC},
    {blue_bullet, tile("弹"), 0x1},
    {yellow_bullet, tile("弹"), 0x6},
    {sealed_door, tile("门"), 0x9},
    {spike, tile("刺"), 0x8},
    {beam, tile("光"), 0x9},
}};
constexpr Shown boss_shown{tile("怪"), 0x4};
constexpr Shown monster_shown{tile("怪"), 0x7};

constexpr Pos start{1, 1};
// Where a monster's catch puts the player back.
constexpr Pos caught_respawn{3, 1};
// The misfire blows the player back to the start.
constexpr Pos misfire_respawn = start;
constexpr FarPos boss_start{20, 24};
constexpr FarPos monster_start{7, 13};
constexpr FarPos monster_after_catch{24, 13};
// Easy and normal mode throw the monster this far off the grid once the
// boss wakes; it never comes back within any practical number of turns.
constexpr FarPos monster_thrown{-2147483647, 2147483647};
// Rows and columns this near the boss's wake it: a cross through the grid.
constexpr std::int64_t trigger_reach = 3;

// The view radius: dark, with the torch, and the whole maze once the boss wakes.
constexpr std::int64_t dark_radius = 2;
constexpr std::int64_t torch_radius = 3;
constexpr std::int64_t lit_radius = 100;

// The yellow bullet sets the ammo here; one shot more is the overflow the
// game reads as endless ammo.
constexpr std::int64_t yellow_ammo = -2147483646;
constexpr std::int64_t overflow_shot_ammo = -2147483647;
constexpr std::int64_t endless_ammo = std::numeric_limits<std::int64_t>::max();

// A wrong shot: the boss leaves the map and the player is walled into the
// corner of the boss room.
constexpr FarPos boss_away{1, 1};
constexpr std::array<Pos, 4> punishment_walls{{{22, 22}, {22, 23}, {22, 24}, {23, 24}}};
constexpr Pos punishment_corner{23, 23};

constexpr Bounds reach{1, 24, 1, 29};
constexpr std::array<int, 3> blocking{cell::wall, blue_wall, sealed_door};
constexpr MoveRule move_rule{reach, blocking};

constexpr Seconds wait_seconds{2};

constexpr std::string_view refusal_note = "温馨提示:";
constexpr std::string_view refusal_need = "通过此关需要商品[能量弹枪],请先前往商店购买";
constexpr std::string_view refusal_joke =
    "作者的提醒:这关都叫做boss关了,你以为你赤手空拳可以打败boss吗?上一边去!";
constexpr std::string_view intro =
    "你乘坐电梯来到了下一个矩阵 "
    "这个矩阵比其他的都大了很多,明显不对劲! "
    "你拿起随身携带的装备 "
    "看来,今天肯定要打一场硬仗了...... "
    "温馨提示:此关为boss关,会融合前面所有关卡的特性,请做好准备";
constexpr std::string_view intro_prompt = "按任意键开始挑战!";
constexpr std::string_view ammo_label = "剩余弹药:{}";
constexpr std::string_view rule_one = "规则1:不要捡黄色的子弹!";
constexpr std::string_view yellow_line =
    "原来,黄色子弹里装的是退弹器,把你的子弹退成了负数(提示:按Ctrl+Z可以重开)";
constexpr std::string_view rule_two = "规则2:触发boss前,不要试图使用任何武器!";
constexpr std::string_view rule_three = "规则3:不要攻击boss!";
constexpr std::string_view misfire_text =
    "你试图违反规则2使用自己的[能量手枪],结果它炸膛了 你被炸回了重生点";
constexpr std::string_view punishment_text =
    "规则突然变了一个颜色,你被boss一巴掌轰飞了出去 "
    "boss趁机瞬移到了地图外面 "
    "过关失败";
constexpr std::string_view punishment_closing = "按任意键返回首页";
constexpr std::string_view spike_text = "你被boss召唤的尖刺扎到了 过关失败";
constexpr std::string_view spike_closing = "按任意键继续游戏";
constexpr std::string_view caught_text = "你被怪物抓住了";
constexpr std::string_view win_text =
    "正当你为子弹变成负数而懊恼的时候,你发现因为数据越界,你的子弹数变成了无穷大 "
    "你用尽全力干掉了这个boss,身后的尖刺也追了上来 "
    "你赶紧跑进了门里,你掉入了一个大管道内 "
    "这又是哪里?应该怎样才能逃出去呢? "
    "敬请期待:[第二章节:管道追踪]";

enum class Boss { asleep, awake, punished };

struct Play {
    Grid grid{initial_map};
    Pos player = start;
    std::int64_t radius = dark_radius;
    FarPos boss = boss_start;
    FarPos monster = monster_start;
    Boss boss_state = Boss::asleep;
    std::int64_t ammo = 0;
    // Every seen column up to this one turns to spikes. None while the boss
    // sleeps; column 0 on the first turn after it wakes, then a column more
    // each turn.
    std::optional<std::int64_t> spike_front;
    std::int64_t shots = 0;
};

bool refused(Terminal& console) {
    if (has_gun()) return false;
    cls(console);
    logo(console);
    say(console, 0x8, tr(refusal_note));
    say(console, 0xC, tr(refusal_need));
    say(console, 0xD, tr(refusal_joke));
    colorclear(console);
    wait(console, wait_seconds);
    return true;
}

// Standing on the yellow bullet sets the ammo again every turn.
void load_yellow_bullet(Play& play) {
    if (play.grid.at(play.player) == yellow_bullet) play.ammo = yellow_ammo;
}

void draw_header(Terminal& console, const Play& play) {
    say(console, 0xD, fill(tr(ammo_label), {std::to_string(play.ammo)}));
    say(console, 0xA, tr(rule_one));
    if (play.ammo < 0) {
        say(console, 0xB, tr(yellow_line));
    } else {
        say(console, 0xA, tr(rule_two));
    }
    if (play.boss_state == Boss::awake) say(console, 0xA, tr(rule_three));
    if (play.boss_state == Boss::punished) say(console, 0xC, tr(rule_three));
}

bool seen(const Play& play, Pos at) {
    return in_view(play.player, play.radius, at);
}

// Before the frame: the seen cells behind the front turn to spikes, all but
// the player's, the boss's, the monster's and the beam.
void raise_spike_front(Play& play) {
    if (!play.spike_front) return;
    for (int row = 0; row < play.grid.rows(); ++row) {
        for (int column = 0; column <= *play.spike_front && column < play.grid.columns();
             ++column) {
            const Pos at{row, column};
            const int code = play.grid.at(at).value_or(cell::empty);
            if (at == play.player || !seen(play, at) || far_of(at) == play.boss || code == beam ||
                far_of(at) == play.monster) {
                continue;
            }
            play.grid.set(at, spike);
        }
    }
}

void grow_spike_front(Play& play) {
    play.spike_front = play.spike_front ? *play.spike_front + 1 : 0;
}

Shown view_of(const Play& play, Pos at) {
    if (const std::optional<Shown> covered = darkness(play.player, play.radius, at)) {
        return *covered;
    }
    if (far_of(at) == play.boss) return boss_shown;
    const int code = play.grid.at(at).value_or(cell::empty);
    if (code != spike && code != beam && far_of(at) == play.monster) return monster_shown;
    return look_of(looks, code);
}

void draw_frame(Terminal& console, const Play& play) {
    cls(console);
    draw_header(console, play);
    draw_places(console, play.grid.rows(), play.grid.columns(),
                [&](Pos at) { return view_of(play, at); });
    colorclear(console);
}

// A gun chord held before the boss wakes: the gun blows up in the player's
// hands. Nothing is spent and nothing moves this turn.
bool misfired(Terminal& console, Play& play) {
    if (play.boss_state != Boss::asleep || !any_gun_chord(console)) return false;
    wait(console, wait_seconds);
    play.player = misfire_respawn;
    story_screen(console, misfire_text);
    return true;
}

// The torch widens the view and ends the turn at once.
bool took_torch(Play& play) {
    if (play.grid.at(play.player) != torch) return false;
    play.grid.set(play.player, cell::empty);
    play.radius = torch_radius;
    return true;
}

void take_blue_bullet(Play& play) {
    if (play.grid.at(play.player) != blue_bullet) return;
    play.grid.set(play.player, cell::empty);
    play.ammo += 1;
}

bool in_trigger_band(const Play& play) {
    const FarPos player = far_of(play.player);
    const auto near = [](std::int64_t from, std::int64_t to) {
        return (to > from ? to - from : from - to) <= trigger_reach;
    };
    return near(player.row, play.boss.row) || near(player.column, play.boss.column);
}

// Every turn in the band wakes the boss again, lights the maze and, in easy
// and normal mode, throws the monster off the map.
void trigger_boss(Play& play) {
    if (!in_trigger_band(play)) return;
    play.boss_state = Boss::awake;
    play.radius = lit_radius;
    if (difficulty() != Difficulty::hard) play.monster = monster_thrown;
}

void fill_with_beam(Grid& grid) {
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) grid.set({row, column}, beam);
    }
}

// Only the first shot counts: at one below the yellow bullet's count the ammo
// overflows to endless and the beam fills the maze; any other count is
// punished.
void shoot(Play& play) {
    play.shots += 1;
    play.ammo -= 1;
    if (play.shots != 1) return;
    if (play.ammo == overflow_shot_ammo) {
        play.ammo = endless_ammo;
        fill_with_beam(play.grid);
        return;
    }
    play.boss = boss_away;
    for (const Pos wall : punishment_walls) play.grid.set(wall, cell::wall);
    play.boss_state = Boss::punished;
    play.player = punishment_corner;
}

// Until the spike front first grows a catch puts both back; later (in hard
// mode, where the monster stays) it only holds the player up.
void caught(Terminal& console, Play& play) {
    if (!play.spike_front) {
        play.player = caught_respawn;
        play.monster = monster_after_catch;
    }
    say(console, 0x4, "\n" + std::string(tr(caught_text)));
    wait(console, wait_seconds);
}

void win(Terminal& console) {
    ending_text(console, win_text);
    first_win_reward(console, chapter1_win(level, 20));
    pause(console);
}

}  // namespace

void case7(Terminal& console) {
    if (refused(console)) return;
    intro_with_prompt(console, level, intro, intro_prompt);
    Play play;
    for (;;) {
        load_yellow_bullet(play);
        raise_spike_front(play);
        draw_frame(console, play);
        if (misfired(console, play)) continue;
        if (play.ammo == endless_ammo) {
            wait(console, wait_seconds);
            win(console);
            return;
        }
        if (play.boss_state == Boss::punished) {
            wait(console, wait_seconds);
            fail_ending(console, punishment_text, punishment_closing);
            return;
        }
        pause(console);
        if (exit(console)) return;
        move_by_keys(console, play.grid, move_rule, play.player);
        if (took_torch(play)) continue;
        take_blue_bullet(play);
        if (play.boss_state != Boss::asleep) grow_spike_front(play);
        play.monster = chase_step(play.monster, play.player);
        trigger_boss(play);
        if (gun_fires_at(console, play.player, play.boss)) shoot(play);
        if (play.grid.at(play.player) == spike) {
            fail_ending(console, spike_text, spike_closing);
            return;
        }
        if (far_of(play.player) == play.monster) caught(console, play);
    }
}

}  // namespace kf
