// The stories a level tells and the ways it ends.
#pragma once

#include <string_view>

#include "console/terminal.h"

namespace kf {

// How a play ends: won, or failed with the fail text to type.
struct Outcome {
    bool won;
    std::string_view fail_text;
};
inline constexpr Outcome level_won{true, {}};
constexpr Outcome failed(std::string_view fail_text) {
    return {false, fail_text};
}

// How a level's intro story hands over to the game.
enum class IntroPrompt {
    after_text,        // the story's closing blank makes the empty line
    after_empty_line,  // a line break of its own first
    none,              // only the wait
};
// Clears the screen, then tells the intro when the level has not been won and
// stories are on.
void intro_story(Terminal& console, int level, std::string_view story, IntroPrompt prompt);

// A story inside a turn, with the prompt to go on and its wait.
void story_screen(Terminal& console, std::string_view text);

// An ending text typed on a clear screen.
void ending_text(Terminal& console, std::string_view text);
// A fail: the text, an empty line, the level's closing prompt and a wait.
void fail_ending(Terminal& console, std::string_view text, std::string_view closing);
// A line of its own after an empty one (the closing prompts).
void closing_line(Terminal& console, std::string_view text);

// An intro story that hands over with a prompt of its own, after an empty line.
void intro_with_prompt(Terminal& console, int level, std::string_view story,
                       std::string_view prompt);

}  // namespace kf
