// The calls between the game and the page that hosts it. The page (its
// script defines `Module.page`) owns the terminal widget, the keyboard, the
// browser's storage and the network; the game calls it only through these.
#pragma once

#include <string>
#include <string_view>

namespace kf::web {

// What the page hands over for a key: a packed key event, or one of these.
inline constexpr int no_event = -1;
inline constexpr int interrupt_event = -2;  // Ctrl+C: end the game

void show(std::string_view text);  // writes UTF-8 text to the widget at once
int take_key_event();              // the oldest key event not yet taken, or no_event
// Blocks the game, not the page, until a key event comes or, when
// `limit_ms` is not negative, that many milliseconds have passed.
void wait_for_key_event(int limit_ms = -1);
// Blocks the game, not the page; while the page is hidden the sleep goes on
// until it shows again.
void sleep_ms(int milliseconds);
// The widget's size in cells (the page makes it smaller than the game's
// largest frame only where that cannot fit the window at the smallest font).
struct WindowCells {
    int columns = 0;
    int rows = 0;
};
WindowCells window_size();
// One typed line (with echo and line editing in the widget); false when the
// game is to end.
bool read_typed_line(std::string& line);
void show_notice(std::string_view text, std::string_view caption);
void open_in_new_tab(const std::string& address);
bool fetch_to_file(const std::string& address, const std::string& file);
// Key screens keep the keys for the game; typed input gives them to the
// widget's line editor.
void set_typing(bool typing);
// True once after the page was hidden since the last ask: the player was
// elsewhere; the page then asks the player for a key (the game waits for
// one). The page reports each change of its visibility to
// `kf_page_visibility`.
bool take_hidden();

}  // namespace kf::web
