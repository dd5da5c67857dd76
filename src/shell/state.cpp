/*
 * Keeps the game's progress and settings in plain globals behind small readers and writers.
 * load_save_code decodes a typed code into them, and progress_code encodes them again into a code
 * that save_or_warn can write. Coins, achievements, purchases and level counts travel in that
 * code, while the network answer, the news, the debug start and the settings last only for the
 * run. The writers store what they are given without checking ranges.
 */
#include "shell/state.h"

#include "shell/savecode.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {

int coin = 0;
int ac[3] = {0, 0, 0};
int cs[3] = {0, 0, 0};
int shop[2] = {0, 0};
int ly = 0;
int news = 0;
int test_2_8 = 0;
// The 2 is normal difficulty. reset_state repeats these starting values, so a change to one must
// be made in both.
int c[4] = {0, 2, 0, 0};

void reset_state() {
    coin = 0;
    ac[0] = ac[1] = ac[2] = 0;
    cs[0] = cs[1] = cs[2] = 0;
    shop[0] = shop[1] = 0;
    ly = 0;
    news = 0;
    test_2_8 = 0;
    c[0] = 0;
    c[1] = 2;
    c[2] = 0;
    c[3] = 0;
}

int coins() {
    return coin;
}

void add_coins(int amount) {
    coin += amount;
}

void pay_coins(int amount) {
    // The balance is not checked here. A negative one would be saved as no coins, because out()
    // clamps the symbol's index at 0.
    coin -= amount;
}

bool has_gun() {
    return shop[0] != 0;
}

bool has_shield() {
    return shop[1] != 0;
}

void set_has_gun(bool owned) {
    shop[0] = owned ? 1 : 0;
}

bool achievement_won(std::size_t index) {
    return ac[index] == 1;
}

void win_achievement(std::size_t index) {
    ac[index] = 1;
}

int levels_passed(int chapter) {
    return cs[chapter];
}

void set_levels_passed(int chapter, int count) {
    cs[chapter] = count;
}

void set_network_answer(int answer) {
    ly = answer;
}

bool network_allowed() {
    return ly == 1;
}

void announce_news() {
    news = 1;
}

bool has_news() {
    return news == 1;
}

int debug_start() {
    return test_2_8;
}

void set_debug_start(int mode) {
    test_2_8 = mode;
}

void set_difficulty(int setting) {
    c[1] = setting;
}

void set_stories_shown(bool shown) {
    // Stored inverted, so that the starting 0 means the stories are shown.
    c[2] = shown ? 0 : 1;
}

void set_all_levels_named(bool named) {
    c[3] = named ? 1 : 0;
}

Difficulty difficulty() {
    switch (c[1]) {
        case 1:
            return Difficulty::easy;
        case 3:
            return Difficulty::hard;
        default:
            return Difficulty::normal;
    }
}

bool stories_shown() {
    return c[2] == 0;
}

bool all_levels_named() {
    return c[3] != 0;
}

bool first_win(int chapter, int level) {
    // With three levels passed, level 4 gives true, while a replay of level 3 or a win of level 5
    // gives false.
    return cs[chapter] == level - 1;
}

std::string progress_code() {
    // Coins are saved in tens: 57 become the symbol F and load again as 50.
    return out(coin, cs[1], cs[2], ac, shop);
}

namespace {

// A message of the save code in red, a second to read it, then the
// console's own colours.
void show_code_message(Terminal& console, std::string_view text) {
    say(console, 0xC, tr(text));
    wait(console, Seconds(1));
    colorclear(console);
}

}  // namespace

void load_save_code(std::string_view code, Terminal& console) {
    const DecodedCode decoded = decode_save_code(code);
    coin = decoded.coins;
    for (std::size_t i = 0; i < decoded.achievements.size(); ++i) ac[i] = decoded.achievements[i];
    for (std::size_t i = 0; i < decoded.purchases.size(); ++i) shop[i] = decoded.purchases[i];
    for (const std::string_view warning : decoded.warnings) show_code_message(console, warning);
    // Chapter 1 is stored before the fatal check, so a code whose last symbol alone is bad has
    // already changed everything but cs[2] when GameEnd is thrown.
    if (decoded.chapter1) cs[1] = *decoded.chapter1;
    if (const std::optional<std::string_view> fatal = decoded.fatal()) {
        show_code_message(console, *fatal);
        throw GameEnd{1};
    }
    // Safe to dereference: fatal() returns nothing only when both level counts are known.
    cs[2] = *decoded.chapter2;
}

bool save_or_warn(const std::string& code, Terminal& console) {
    if (output(code)) return true;
    say(console, 0xC, fill(tr("存档失败,无法写入./file/userdata.txt,请记下你的存档码:{}"), {code}));
    colorclear(console);
    return false;
}

}  // namespace kf
