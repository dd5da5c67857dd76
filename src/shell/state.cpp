/*
 * Holds the globals that screens share, with readers that turn raw settings into answers and the
 * current progress into a save code.
 */
#include "shell/state.h"

#include "shell/savecode.h"

namespace kf {

int coin = 0;
int ac[3] = {0, 0, 0};
int cs[3] = {0, 0, 0};
int shop[2] = {0, 0};
int ly = 0;
int news = 0;
int test_2_8 = 0;
int c[4] = {0, 2, 0, 0};

// Must repeat the initial values above, including the 2 in c[1] for normal difficulty.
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

// With cs[1] at 3, only level 4 counts as a first win; replaying level 3 does not.
bool first_win(int chapter, int level) {
    return cs[chapter] == level - 1;
}

std::string progress_code() {
    return out(coin, cs[1], cs[2], ac, shop);
}

}  // namespace kf
