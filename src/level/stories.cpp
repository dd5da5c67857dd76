#include "level/stories.h"

#include <string>

#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {
namespace {

// A level's intro is told before its first win, with stories on.
bool tells_intro(int level) {
    // The chapter is fixed at 1, so the level is a number within that chapter.
    return first_win(1, level) && stories_shown();
}

// A line in the attribute set.
void write_line(Terminal& console, std::string_view text) {
    console.write(text);
    console.write("\n");
}

}  // namespace

// The texts given here are originals: each reaches the player in the
// player's language.
void intro_story(Terminal& console, int level, std::string_view story, IntroPrompt prompt) {
    cls(console);
    if (!tells_intro(level)) return;
    print(console, std::string(tr(story)));
    if (prompt == IntroPrompt::after_empty_line) console.write("\n");
    if (prompt != IntroPrompt::none) write_line(console, tr("按任意键继续游戏"));
    pause(console);
}

void story_screen(Terminal& console, std::string_view text) {
    cls(console);
    print(console, std::string(tr(text)));
    console.write("\n");
    write_line(console, tr("按任意键继续游戏"));
    pause(console);
}

void ending_text(Terminal& console, std::string_view text) {
    cls(console);
    print(console, std::string(tr(text)));
}

void closing_line(Terminal& console, std::string_view text) {
    console.write("\n");
    write_line(console, tr(text));
}

void fail_ending(Terminal& console, std::string_view text, std::string_view closing) {
    ending_text(console, text);
    closing_line(console, closing);
    pause(console);
}

void intro_with_prompt(Terminal& console, int level, std::string_view story,
                       std::string_view prompt) {
    cls(console);
    if (!tells_intro(level)) return;
    print(console, std::string(tr(story)));
    closing_line(console, prompt);
    pause(console);
}

}  // namespace kf
