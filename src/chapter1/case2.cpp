// Level 2: three tasks in the hint line forbid going left, then right, then
// through the door; a hidden passage and a cheat command lead from one task
// to the next, and in hard mode the last task is a lie.
#include <array>
#include <optional>
#include <string_view>

#include "chapter1/chapter1.h"
#include "chapter1/chapter1_level.h"
#include "ui/ops.h"

namespace kf {
namespace {

constexpr int level = 2;
constexpr int fake_wall = 3;    // passes for a wall, stands in the border
constexpr int hollow_wall = 9;  // a darker wall that can be walked through

// Rows 0 to 11, columns 0 to 11.
constexpr Map<12, 12> initial_map{{
    {1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 0
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 1
    {1, 9, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},  // 2
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 3
    {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 4
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 5
    {1, 9, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},  // 6
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 7
    {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 8
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3},  // 9
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},  // 10
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 11
}};

constexpr std::array<Look, 5> looks{{
    empty_look,
    green_wall_look,
    blue_door_look,
    {fake_wall, tile("樯"), 0xA},
    {hollow_wall, tile("墙"), 0x2},
}};

constexpr Pos start{1, 1};
constexpr Pos door{10, 10};
constexpr Pos before_hole{9, 10};
constexpr Pos hole{9, 11};
constexpr Pos upper_hollow{2, 1};
// In normal and hard mode both hollow walls lie in column 1, so S alone leads from start (1, 1)
// down to passage_end (9, 1). The open way round turns left in row 3, and A ends the level in task
// one.
constexpr Pos lower_hollow{6, 1};
constexpr Pos passage_end{9, 1};
constexpr Pos above_passage_end{8, 1};
constexpr int door_column = 10;

// Not stored: Play::task derives it from the two rule flags. The value a turn ends with also tells
// show_ending which ending to show, so hole_exit is an ending and never a task the player sees
// drawn.
enum class Task { one, two, three, hole_exit };

constexpr std::string_view hint_one = "任务1:不要向左走!";
constexpr std::string_view hint_two = "任务2:不要向右走!";
constexpr std::string_view hint_three = "任务3:不要进门!";
// In hard mode the last task is drawn in dark red: the hint that it lies.
constexpr Attr lying_hint_attribute = 0x4;

constexpr std::string_view intro =
    "你的头上出现了一个提示:千万别手欠! "
    "你瞬间回想起在一款名为翠鸟迷途记v2.5.0的游戏里的惨痛经历...... "
    "好在你积攒了足够的经验,继续努力吧!";
constexpr std::string_view story_bump =
    "因为第一次的成功,你得意极了,以为自己学会了穿墙术 "
    "你猛地撞向矩阵的墙壁,墙壁质量巨好,你疼的呜哇乱叫";
constexpr std::string_view story_teleport =
    "你想起了在家里打游戏玩坑图时的情景,每次都被幻象方块坑到 你试图穿越方块,你成功了, "
    "你在地图的另一个地方出现,却发现规则直接耍赖不让你走了 "
    "你回忆起了玩MC时(并非暗广)用传送指令去~~坑~~帮助好兄弟的日子......";
constexpr std::string_view story_fake =
    "你自以为发现了一面假墙,你十分兴奋,一头撞了上去 你的头上鼓起了一个大包,你仔细一看, "
    "发现这面墙上只是涂了一层荧光涂料......";
constexpr std::string_view story_tp =
    "因为一直被坑,你非常气恼,打算开指令过关,没想到真成功了 你输入了/tp指令来到了门前 "
    "但新的规则却给了你1000点暴击......";
constexpr std::string_view story_no_tp =
    "你试图开指令过关,没想到作者开了防/tp系统 "
    "看来这个办法是行不通了,你连想kill自己的心都有了...... 作者:哈哈,没想到吧!";
constexpr std::string_view story_hollow =
    "你发现了有几堵墙的颜色不正常! 你试着用手触摸它们,果然是空心的!你赶紧顺着他们钻了进去 "
    "你成功了,你来到了地图的另一个地方,却发现规则直接耍赖不让你走了 "
    "你回忆起了玩MC时(并非暗广)用传送指令去~~坑~~帮助好兄弟的日子......";
constexpr std::string_view story_kill =
    "你觉得作者太玩不起了,干脆输入了/kill,没想到这个指令生效了 "
    "你赶紧在门前面设置了重生点,你被瞬间传送到门前 但新的规则却给了你1000点暴击......";
constexpr std::string_view fail_right =
    "你因为通过了规则1感到得意,你试图打破规则向右走,你认为规则很菜, "
    "却发现你的面前出现了一个弹簧,你被弹飞了起来,变成了一只自由的小鸟 过关失败";
constexpr std::string_view fail_left =
    "你试图打破规则向左走,你认为规则很菜, 却忘记了在翠鸟迷途记v2.5.0里的惨痛经历 "
    "你被突然出现的尖刺扎成了刺猬 过关失败";
constexpr std::string_view fail_door =
    "作为一个勇士,你用尽全身力气朝门撞去,但门的弹性很好 你以牛顿不能理解的角度在矩阵中托马斯回旋 "
    "过关失败";
constexpr std::string_view win_door =
    "作为一个细心的小盆友,你发现规则的颜色不对! 你用尽全身力气朝门撞去,果然, "
    "门以牛顿不能理解的角度在矩阵中托马斯回旋 你赶紧跑了出去 已解锁第三关:我的密码!";
constexpr std::string_view win_hole =
    "你发现墙上有一个洞,你钻了过去,眼前豁然开朗 已解锁第三关:我的密码!";
constexpr std::string_view fail_closing = "按任意键回到首页";
constexpr std::string_view door_win_closing = "通关成功,按任意键回到首页";

struct Play {
    Grid grid{initial_map};
    Pos player = start;
    bool rule_one = false;
    bool rule_two = false;
    // Turns in which K, I and L were down in task 2 of hard mode.
    int k_count = 0;
    int i_count = 0;
    int l_count = 0;

    // The flags (rule_one, rule_two) give task one for (false, false), two for (true, false) and
    // three for (true, true); (false, true) arises only when the player leaves through the hole.
    Task task() const {
        if (rule_one) return rule_two ? Task::three : Task::two;
        return rule_two ? Task::hole_exit : Task::one;
    }
};

// Decides which ways through the level exist. Easy closes the hollow walls, leaving the teleport
// by W at start; hard closes the hole, leaving the door as the exit; normal keeps both open. It
// runs on the fresh grid, before the first draw and move.
void apply_difficulty(Grid& grid) {
    if (difficulty() == Difficulty::easy) {
        grid.set(upper_hollow, cell::wall);
        grid.set(lower_hollow, cell::wall);
    }
    if (difficulty() == Difficulty::hard) grid.set(hole, cell::wall);
}

// The cheat that works: the player stands before the door, in task 3.
void jump_to_door(Terminal& console, Play& play, std::string_view story) {
    // Both callers are in task two, where rule_one is already true, so this flag alone leads to
    // task three. Only the column changes: from passage_end (9, 1) the player lands on (9, 10),
    // with the door right below.
    play.rule_two = true;
    play.player.column = door_column;
    story_screen(console, story);
}

std::string_view hint_of(const Play& play) {
    switch (play.task()) {
        case Task::one:
            return hint_one;
        case Task::two:
            return hint_two;
        default:
            return hint_three;
    }
}

Attr hint_colour_of(const Play& play) {
    return play.task() == Task::three && difficulty() == Difficulty::hard ? lying_hint_attribute
                                                                          : hint_attribute;
}

// The keys that move the player, with the rule effects that replace a step
// in some tasks; the task the level ends in when a key ends it.
std::optional<Task> moves_of_turn(Terminal& console, Play& play, const MoveRule& rule) {
    // D, A, S and W are tested in turn, so keys held together each act, in this order, until one
    // ends the level.
    if (held(console, 'D')) {
        if (play.task() == Task::three && difficulty() != Difficulty::hard &&
            play.player == before_hole) {
            // The hole is never stepped on. Clearing rule_one while rule_two is true makes task()
            // give hole_exit, which the return hands on to show_ending.
            play.rule_one = false;
            return play.task();
        }
        if (play.task() == Task::two) return play.task();
        step(play.grid, rule, play.player, dir::right);
    }
    if (held(console, 'A')) {
        if (play.task() == Task::one) return play.task();
        if (play.task() == Task::two) {
            story_screen(console, story_bump);
        } else {
            step(play.grid, rule, play.player, dir::left);
        }
    }
    if (held(console, 'S')) {
        if (play.task() == Task::two) {
            const Pos below{play.player.row + 1, play.player.column};
            // The row test comes first, so the grid isn't read below the bounds. In task two S
            // takes no step: a wall below brings the bump story, an open cell nothing.
            if (below.row > rule.bounds.last_row || play.grid.at(below) == cell::wall) {
                story_screen(console, story_bump);
            }
        } else {
            step(play.grid, rule, play.player, dir::down);
        }
    }
    // Tested after S, which brings the player onto the door from (9, 10), and before W, which
    // could take the player off it again when both are held.
    if (play.task() == Task::three && play.player == door) return play.task();
    if (held(console, 'W')) {
        // In easy mode this is the only way into task two: the player goes from row 1 to row 9 in
        // the same column, and the wall at (8, 1) shuts the way back up.
        if (play.player == start && difficulty() == Difficulty::easy) {
            play.rule_one = true;
            play.player.row = passage_end.row;
            play.grid.set(above_passage_end, cell::wall);
            story_screen(console, story_teleport);
        } else if (play.player == start) {
            story_screen(console, story_fake);
        } else {
            step(play.grid, rule, play.player, dir::up);
        }
    }
    return std::nullopt;
}

// The commands and the hollow walls, after the leave test.
void commands_of_turn(Terminal& console, Play& play) {
    // A T held in the turn that reaches passage_end through the hollow walls does nothing, as
    // rule_one is set further down.
    if (held(console, 'T') && play.task() == Task::two) {
        if (difficulty() == Difficulty::hard) {
            story_screen(console, story_no_tp);
        } else {
            jump_to_door(console, play, story_tp);
        }
    }
    if (play.task() == Task::two && difficulty() == Difficulty::hard) {
        if (held(console, 'K')) ++play.k_count;
        if (held(console, 'I')) ++play.i_count;
        if (held(console, 'L')) ++play.l_count;
    }
    if (play.player == passage_end && difficulty() != Difficulty::easy &&
        play.task() == Task::one) {
        story_screen(console, story_hollow);
        play.rule_one = true;
    }
    if (play.k_count == 1 && play.i_count == 1 && play.l_count == 2 &&
        difficulty() == Difficulty::hard && play.task() == Task::two) {
        jump_to_door(console, play, story_kill);
    }
}

void show_ending(Terminal& console, Task task) {
    switch (task) {
        case Task::one:
            fail_ending(console, fail_left, fail_closing);
            return;
        case Task::two:
            fail_ending(console, fail_right, fail_closing);
            return;
        case Task::three:
            // In hard mode the door is the win, as the hole is a wall there; in the other modes
            // the door fails and the hole wins.
            if (difficulty() != Difficulty::hard) {
                fail_ending(console, fail_door, fail_closing);
                return;
            }
            ending_text(console, win_door);
            closing_line(console, door_win_closing);
            // The closing line asks for a key, so one pause comes before the reward and a second
            // one after it.
            pause(console);
            first_win_reward(console, chapter1_win(level));
            pause(console);
            return;
        case Task::hole_exit:
            ending_text(console, win_hole);
            first_win_reward(console, chapter1_win(level));
            pause(console);
            return;
    }
}

}  // namespace

void case2(Terminal& console) {
    intro_story(console, level, intro, IntroPrompt::after_empty_line);
    Play play;
    apply_difficulty(play.grid);
    const MoveRule rule{inner_bounds(play.grid), walls_block};
    for (;;) {
        draw_turn(console, hint_of(play), hint_colour_of(play), play.grid, looks, play.player);
        pause(console);
        if (const std::optional<Task> ending = moves_of_turn(console, play, rule)) {
            show_ending(console, *ending);
            return;
        }
        // A move that ends the level is handled before leaving is tested, while the commands run
        // only if the player stays.
        if (exit(console)) return;
        commands_of_turn(console, play);
    }
}

}  // namespace kf
