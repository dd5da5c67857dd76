// Level 1: the door wants a key, the key runs away, and in normal and hard
// mode the way out is to kick the door in.
#include <array>
#include <optional>
#include <string_view>

#include "chapter1/chapter1.h"
#include "chapter1/chapter1_level.h"
#include "ui/ops.h"

namespace kf {
namespace {

constexpr int level = 1;
constexpr int key_code = 3;

// Rows 0 to 9, columns 0 to 9.
constexpr Map<10, 10> initial_map{{
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 0
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // 1
    {1, 0, 1, 1, 1, 1, 1, 1, 0, 1},  // 2
    {1, 0, 1, 1, 1, 1, 1, 1, 0, 1},  // 3
    {1, 0, 0, 0, 0, 0, 0, 1, 0, 1},  // 4
    {1, 1, 1, 1, 1, 1, 0, 0, 0, 1},  // 5
    {1, 0, 0, 0, 0, 0, 1, 1, 0, 1},  // 6
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 1},  // 7
    {1, 2, 0, 0, 0, 0, 1, 1, 1, 1},  // 8
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 9
}};

constexpr std::array<Look, 4> looks{{
    empty_look,
    green_wall_look,
    blue_door_look,
    {key_code, tile("钥"), 0xE},
}};

constexpr Pos start{1, 1};
constexpr Pos door{8, 1};
// The key's first, second and third place.
constexpr Pos key_corner{1, 8};
constexpr Pos key_second{6, 1};
constexpr Pos key_third{1, 2};
// Where the door throws the player in normal and hard mode.
constexpr Pos thrown_to{7, 5};
// Standing in this row or column loses the chance to kick the door in.
constexpr int kick_row = 6;
// thrown_to is (7, 5), next to both lines. One step down to (8, 5) and then left along row 8 to
// the door at (8, 1) stays clear of them; a step right to (7, 6) or up to (6, 5) loses the kick.
constexpr int kick_column = 6;

// The value indexes hints in case1, so both lists must keep the same order and length. It only
// moves forward, one stage at a time.
enum class Chase { door_unseen, key_hidden, key_fled, key_fled_again, key_subdued };
// Stays none in easy mode. Once lost it can't open again, as the throw that opens it happens only
// on the first visit to the door.
enum class Kick { none, open, lost };

constexpr std::array<std::string_view, 5> hints{
    "尝试着使用W,A,S,D控制角色进入大门吧!",
    "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!",
    "钥匙:我先溜了,再见~~~",
    "钥匙:还想抓住我?没门!!!!!",
    "你把钥匙成功制服了,快去开门吧!\n钥匙:嘤嘤嘤,为我花生~",
};

constexpr std::string_view intro =
    "你重重摔落在地上,你环顾四周,发现自己身处在一个黑暗且潮湿的通道中 "
    "你不禁联想到这几天电视播报的人口失踪案件,警方目前没有找到任何线索 "
    "你根本记不清你是怎么来到这里的,不管如何,你打算先从这里出去 "
    "殊不知,你将会在这个亿--点都不坑的矩阵里找到一个惊天的秘密...... ";
constexpr std::string_view win_easy =
    "你虽然没有带来钥匙,但门看在你很努力的份上,就勉为其难地帮你指引了出口的方向 "
    "你赶紧走出门,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!";
constexpr std::string_view win_kick =
    "你生气极了,觉得自己被门戏弄了,你一脚向门踹去 "
    "哐当一声,可怜的门被你踹飞了出去,在天空中划出了一道完美的曲线...... "
    "你赶紧走出去,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!";
constexpr std::string_view fail_no_key =
    "你没有带来钥匙,门十分生气, 你还想辩解几句,但门根本不听,把你秒杀了 通关失败";
constexpr std::string_view fail_subdued_key =
    "你带着制服了的钥匙来到门前,门却生气地把你秒杀了 "
    "原来这把钥匙是门失散多年的哥哥,他以为是你绑架了他 通关失败";
constexpr std::string_view fail_closing = "按任意键返回首页";

struct Play {
    Grid grid{initial_map};
    Pos player = start;
    Chase chase = Chase::door_unseen;
    Kick kick = Kick::none;
};

// The key moves on from where the player caught it.
void key_moves(Play& play, Chase next, Pos from, std::optional<Pos> to) {
    play.chase = next;
    play.grid.set(from, cell::empty);
    if (to) play.grid.set(*to, key_code);
}

// The level's triggers in their order; each sees what the ones before did.
std::optional<Outcome> triggers(Play& play) {
    // In normal and hard mode the throw moves the player off the door within this block. Left
    // standing there, the player would meet the kick test below in the same call and win at once.
    if (play.chase == Chase::door_unseen && play.player == door) {
        play.chase = Chase::key_hidden;
        play.grid.set(key_corner, key_code);
        if (difficulty() != Difficulty::easy) {
            play.kick = Kick::open;
            play.player = thrown_to;
        }
    }
    if (play.kick == Kick::open &&
        (play.player.row == kick_row || play.player.column == kick_column)) {
        play.kick = Kick::lost;
    }
    // The only win in normal and hard mode: back at the door with the kick still open and the key
    // not yet touched.
    if (play.chase == Chase::key_hidden && play.player == door &&
        difficulty() != Difficulty::easy && play.kick == Kick::open) {
        return level_won;
    }
    // Each catch sends the key to a different cell, so the next test fails in the same call and
    // the chase advances one stage a turn.
    if (play.chase == Chase::key_hidden && play.player == key_corner) {
        key_moves(play, Chase::key_fled, key_corner, key_second);
    }
    if (play.chase == Chase::key_fled && play.player == key_second) {
        key_moves(play, Chase::key_fled_again, key_second, key_third);
    }
    if (play.chase == Chase::key_fled_again && play.player == key_third) {
        key_moves(play, Chase::key_subdued, key_third, std::nullopt);
    }
    // Easy mode wins here, after the key has fled twice; catching it at its third place leads to
    // the failure below in every mode.
    if (play.chase == Chase::key_fled_again && play.player == door) {
        return difficulty() == Difficulty::easy ? level_won : failed(fail_no_key);
    }
    if (play.chase == Chase::key_subdued && play.player == door) return failed(fail_subdued_key);
    return std::nullopt;
}

void show_ending(Terminal& console, Outcome outcome) {
    if (!outcome.won) {
        fail_ending(console, outcome.fail_text, fail_closing);
        return;
    }
    // Easy mode can win only through the chase and the other modes only through the kick, so the
    // difficulty alone picks the text.
    ending_text(console, difficulty() == Difficulty::easy ? win_easy : win_kick);
    first_win_reward(console, chapter1_win(level));
    pause(console);
}

}  // namespace

void case1(Terminal& console) {
    intro_story(console, level, intro, IntroPrompt::after_text);
    Play play;
    const MoveRule rule{inner_bounds(play.grid), walls_block};
    for (;;) {
        draw_turn(console, hints[static_cast<std::size_t>(play.chase)], hint_attribute, play.grid,
                  looks, play.player);
        pause(console);
        move_by_keys(console, play.grid, rule, play.player);
        // Leaving is tested before the triggers, so a turn that leaves never ends the level.
        if (exit(console)) return;
        if (const std::optional<Outcome> outcome = triggers(play)) {
            show_ending(console, *outcome);
            return;
        }
    }
}

}  // namespace kf
