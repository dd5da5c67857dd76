// The side screens that the main menu opens besides the chapters.
#pragma once

#include "console/terminal.h"

namespace kf {

void atimet(Terminal& console);     // achievements list
void ctrl(Terminal& console);       // settings console
void cmd(Terminal& console);        // command terminal
void notice(Terminal& console);     // announcements
void shop_list(Terminal& console);  // the shop

}  // namespace kf
