// Level 3: the digits of a password lie about the level; the real door shows
// up somewhere else, and the password is typed once.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "chapter1/chapter1.h"
#include "chapter1/chapter1_level.h"
#include "text/catalogue.h"
#include "ui/ops.h"
#include "ui/typed_input.h"

namespace kf {
namespace {

// Runs one play of a maze level, turn by turn, until the player leaves or a trigger yields an
// outcome. case3 builds a Play and hands it through each turn: draw, wait, count a D press, move,
// then let triggers react to the cell under the player. The real door is not on the map at first;
// eating the candy places it in easy mode, and finishing the D count places it in the other modes.
// Stepping on it opens the password scene, which checks the entry against a fixed list or, in hard
// mode, against the numbers drawn by new_play.
constexpr int level = 3;
// Shares the ordinary door code, so the 2 in the map at row 1, column 10 is the trap that ends the
// level in failure.
constexpr int false_door = cell::door;
constexpr int candy = 3;
constexpr int poisoned_candy = 4;
constexpr int flowers = 5;
constexpr int real_door = 6;

// Rows 0 to 11, columns 0 to 11.
constexpr Map<12, 12> initial_map{{
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 0
    {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 1},  // 1
    {1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1},  // 2
    {1, 3, 1, 0, 0, 0, 0, 0, 1, 1, 0, 1},  // 3
    {1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1},  // 4
    {1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1},  // 5
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 5, 1},  // 6
    {1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1},  // 7
    {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1},  // 8
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},  // 9
    {1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1},  // 10
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 11
}};

constexpr Look dark_door_look{false_door, tile("门"), 0x1};
constexpr Look candy_look{candy, tile("糖"), 0xC};
// Has the same tile as the harmless candy; on screen just the attribute differs, 0x4 against 0xC.
constexpr Look poisoned_candy_look{poisoned_candy, tile("糖"), 0x4};
constexpr Look flowers_look{flowers, tile("花"), 0xE};
// The real door is a stone in easy mode and a monster otherwise.
constexpr std::array<Look, 7> stone_looks{{empty_look,
                                           green_wall_look,
                                           dark_door_look,
                                           candy_look,
                                           poisoned_candy_look,
                                           flowers_look,
                                           {real_door, tile("石"), 0x9}}};
constexpr std::array<Look, 7> monster_looks{{empty_look,
                                             green_wall_look,
                                             dark_door_look,
                                             candy_look,
                                             poisoned_candy_look,
                                             flowers_look,
                                             {real_door, tile("怪"), 0x9}}};

constexpr Pos start{1, 1};
constexpr Pos candy_place{3, 1};
constexpr Pos start_area_gap{2, 3};
constexpr Pos counting_place{1, 3};
// Lies directly right of the counting place, so D pressed there is blocked until the count clears
// this cell.
constexpr Pos sealed_wall{1, 4};
constexpr Pos real_door_place{10, 1};
constexpr Pos second_candy_place{8, 4};
constexpr int normal_step_target = 7;

// The answers of easy and normal mode: the digits the clues give, 1, 3 and 7,
// in any order, and the six numbers the door has always opened to.
constexpr std::array<int, 12> accepted_passwords{137, 173, 317, 371, 713, 731,
                                                 241, 342, 924, 299, 266, 427};

constexpr std::string_view hint_note = "你在起点处发现一张纸条:你只有1次机会输入密码";
constexpr std::string_view hint_three_flowers = "你在地上发现了三朵小花,十分漂亮";
constexpr std::string_view hint_count =
    "你在地上发现了{}朵小花,十分漂亮,小花旁边放着一张纸条:一人站杆顶";

constexpr std::string_view intro =
    "密码游戏,都玩过吧? 特别是那种靠推理获取信息的游戏? "
    "你钻过那个洞后,眼前豁然开朗,眼前有一扇巨大的密码门 上面显示:请输入3位密码 "
    "继续探索这里,试着找找关于密码的线索吧!";
constexpr std::string_view story_candy =
    "你发现了一颗糖果,你觉得应该挺好吃的, 你把糖果放进嘴里,甜滋滋的,你高兴极了, "
    "唱着《七里香》继续前进";
constexpr std::string_view fail_poison =
    "你发现了一颗糖果,你高兴极了, 觉得多吃这些糖果能让你变成超人 "
    "你一口吞下了糖果,不久就腹痛难忍,口吐白沫 你在闭上眼睛的最后一刻喊道:nm的这糖果有毒!!!";
constexpr std::string_view fail_false_door =
    "你来到门前,发现这个门的颜色有点不对! 你刚想离开,门自动打开了,里面漆黑一片 "
    "出于好奇,你往里面看去, 你在门内发现了一具s体 你刚想跑,一股巨大的吸力把你吸了进去";
constexpr std::string_view fail_password =
    "你输完密码,却只听见一阵刺耳的警报声: 密码错误!密码错误! 地上突然裂开一个口子,你尖叫着掉了下去";
constexpr std::string_view win =
    "你输完密码,石头上突然出现一条裂痕,你掉了下去 再次睁开眼时,你发现自己身处一个温馨的房间 "
    "难道......你已经回到家了吗?";
constexpr std::string_view stone_text =
    "你来到突然出现的石头前,原来它才是真正的大门! 你用手触碰上面的符文,一个显示屏凭空出现 "
    "请输入密码";
constexpr std::string_view monster_text =
    "你来到突然出现的怪物前,怪物一口把你吞了,你来到了一个密室里! "
    "密室里有一块石头,你用手触碰上面的符文, 一个显示屏凭空出现:请输入密码!";
constexpr std::string_view fail_closing = "过关失败,按任意键返回主页";
constexpr std::string_view win_closing = "按任意键返回首页";

int draw_one_to_nine() {
    return random_source().one_to(9);
}

struct Play {
    Grid grid{initial_map};
    Pos player = start;
    bool flowers_seen = false;
    // Drawn in every mode, but shown in the hint and tested in the password in hard mode alone.
    int flower_count = 0;
    int step_target = 0;
    // The D presses counted since the player stood on the counting place;
    // none before that and after the count opened the wall.
    std::optional<int> step_counter;
};

Play new_play() {
    Play play;
    // Outside easy mode this shuts the player in: with the gap at row 2, column 3 walled, the ways
    // out of the start area are the candy cell, now deadly, and the sealed wall that the D count
    // opens.
    if (difficulty() != Difficulty::easy) {
        play.grid.set(candy_place, poisoned_candy);
        play.grid.set(start_area_gap, cell::wall);
    }
    play.flower_count = draw_one_to_nine();
    play.step_target = draw_one_to_nine();
    // Replaces the second draw with 7 outside hard mode. In easy mode the value has no effect,
    // because triggers never starts the counter there.
    if (difficulty() != Difficulty::hard) play.step_target = normal_step_target;
    return play;
}

std::string hint_of(const Play& play) {
    if (!play.flowers_seen) return std::string(hint_note);
    if (difficulty() != Difficulty::hard) return std::string(hint_three_flowers);
    // The text is looked up with its {} still in place and filled afterwards, so the catalogue
    // needs one entry rather than one for each number.
    return fill(tr(hint_count), {std::to_string(play.flower_count)});
}

// D presses count while the counter runs, wherever the player goes, as long
// as there is a column to its right; reaching the target opens the wall.
void count_d_press(Terminal& console, Play& play, const MoveRule& rule) {
    // The column is tested before this turn's move, so a press made while standing in the last
    // column is not counted.
    if (!held(console, 'D') || play.player.column + 1 > rule.bounds.last_column) return;
    if (!play.step_counter) return;
    // The counter rises before the comparison: from 0 with a target of 7, the seventh counted
    // press gets past this line.
    if (++*play.step_counter != play.step_target) return;
    play.grid.set(sealed_wall, cell::empty);
    // Stops the count. If the player returns to the counting place, triggers starts it again from
    // 0, and reaching the target then just sets the same two cells to the same values.
    play.step_counter.reset();
    play.grid.set(real_door_place, real_door);
}

bool password_is_right(const Play& play, int entry) {
    if (difficulty() == Difficulty::hard) {
        // The hundreds digit must be 1, the tens digit the step target and the units digit the
        // flower count. With a target of 4 and 6 flowers, 146 passes: 146 / 10 % 10 is 4 and 146 %
        // 10 is 6. Without the range test, 246 and 1146 would pass too.
        return entry >= 100 && entry <= 199 && entry / 10 % 10 == play.step_target &&
               entry % 10 == play.flower_count;
    }
    return std::find(accepted_passwords.begin(), accepted_passwords.end(), entry) !=
           accepted_passwords.end();
}

Outcome password_scene(Terminal& console, const Play& play) {
    ending_text(console, difficulty() == Difficulty::easy ? stone_text : monster_text);
    console.show_cursor(true);
    const int entry = read_int(console);
    console.show_cursor(false);
    // Either result is an outcome, so case3 ends the play after a single entry.
    return password_is_right(play, entry) ? level_won : failed(fail_password);
}

// The level's triggers in their order; each sees what the ones before did.
std::optional<Outcome> triggers(Terminal& console, Play& play) {
    // Reached in easy mode alone, since new_play poisons this candy in the others. Clearing the
    // cell under the player keeps the story from repeating next turn, and the poison put at row 8,
    // column 4 is elsewhere, so the next test does not fire now.
    if (play.grid.at(play.player) == candy) {
        story_screen(console, story_candy);
        play.grid.set(candy_place, cell::empty);
        play.grid.set(second_candy_place, poisoned_candy);
        play.grid.set(real_door_place, real_door);
    }
    if (play.grid.at(play.player) == poisoned_candy) return failed(fail_poison);
    // Runs after the move, so the D press that brings the player here is not counted; the first
    // one counted comes on the next turn. The test for a running counter keeps a player who waits
    // here from resetting it to 0 each turn.
    if (play.player == counting_place && !play.step_counter && difficulty() != Difficulty::easy) {
        play.step_counter = 0;
    }
    if (play.grid.at(play.player) == flowers) play.flowers_seen = true;
    if (play.grid.at(play.player) == false_door) return failed(fail_false_door);
    if (play.grid.at(play.player) == real_door) return password_scene(console, play);
    return std::nullopt;
}

void show_ending(Terminal& console, Outcome outcome) {
    if (!outcome.won) {
        fail_ending(console, outcome.fail_text, fail_closing);
        return;
    }
    ending_text(console, win);
    // Colours are cleared only when first_win_reward returns true, before the closing line is
    // written.
    if (first_win_reward(console, chapter1_win(level))) colorclear(console);
    closing_line(console, win_closing);
    pause(console);
}

}  // namespace

void case3(Terminal& console) {
    intro_story(console, level, intro, IntroPrompt::none);
    Play play = new_play();
    const MoveRule rule{inner_bounds(play.grid), walls_block};
    const Looks looks =
        difficulty() == Difficulty::easy ? Looks(stone_looks) : Looks(monster_looks);
    for (;;) {
        draw_turn(console, hint_of(play), hint_attribute, play.grid, looks, play.player);
        pause(console);
        // Must come before the move: the press that reaches the target empties the wall first, so
        // the same held D can carry the player into the gap this turn.
        count_d_press(console, play, rule);
        move_by_keys(console, play.grid, rule, play.player);
        // Leaving is tested before the triggers, so a player who exits on the turn of stepping
        // onto a trap or door sees no ending.
        if (exit(console)) return;
        if (const std::optional<Outcome> outcome = triggers(console, play)) {
            show_ending(console, *outcome);
            return;
        }
    }
}

}  // namespace kf
