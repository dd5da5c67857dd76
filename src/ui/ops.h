// The console operations every screen of the game is built from.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "console/terminal.h"
#include "ui/chords.h"
#include "ui/story_printer.h"

namespace kf {

using Seconds = std::chrono::seconds;

// Text in an attribute; `say` ends the line.
void put(Terminal& console, Attr attribute, std::string_view text);
void say(Terminal& console, Attr attribute, std::string_view text);

void colorclear(Terminal& console);             // attribute 0x7, the default
void pause(Terminal& console);                  // wait for one key press, print nothing
void wait(Terminal& console, Millis duration);  // sleep, the output written first
void cls(Terminal& console);                    // clear the screen, cursor home
void qd(Terminal& console);                     // the "not built yet" notice
void logo(Terminal& console);                   // the coloured title line

// Whether a key is down at this moment: a letter (either case) or a digit of
// the digit row.
bool held(Terminal& console, char key);

}  // namespace kf
