// The game's state that outlives a screen. Screens read and write it
// directly; arrays that count levels or settings are indexed from 1.
#pragma once

namespace kf {

extern int coin;      // the player's coins
extern int ac[3];     // achievements 1 to 3, 1 when won
extern int cs[3];     // cs[1] chapter-1 levels passed (0-7), cs[2] chapter 2 (0-1)
extern int shop[2];   // shop[0] energy gun bought, shop[1] energy shield bought
extern int ly;        // the network answer at login; 1 allows the update fetch
extern int news;      // 1 once the feed announced a newer version
extern int test_2_8;  // debug start mode of level 8, 0 off, 1 to 3
extern int c[4];      // c[1] difficulty 1-3, c[2] stories hidden, c[3] all level names shown

bool easy_mode();  // difficulty 1
bool hard_mode();  // difficulty 3

// Puts every global back to its value at start (tests and a fresh start).
void reset_state();

}  // namespace kf
