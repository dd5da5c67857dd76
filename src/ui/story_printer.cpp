#include "ui/story_printer.h"

#include "text/catalogue.h"
#include "text/text.h"
#include "ui/chords.h"
#include "ui/ops.h"

namespace kf {
namespace {

constexpr Millis story_pause{2000};

// How a language's stories are typed. Chinese: one 30 ms step per byte the
// character takes in the game's code page (60 ms a Chinese character), and a
// blank starts a new line. Other languages: one 20 ms step per character,
// which keeps the English stories about as long in all as the Chinese ones
// (8587 characters against 5779 bytes), and blanks are blanks between words.
struct Pace {
    Millis step;
    bool per_code_page_byte;
    bool blank_breaks_line;
};
constexpr Pace chinese_pace{Millis{30}, true, true};
constexpr Pace translated_pace{Millis{20}, false, false};

int steps_of(const Pace& pace, std::string_view character) {
    return pace.per_code_page_byte ? text::code_page_bytes(character) : 1;
}

std::string_view shown(const Pace& pace, std::string_view character) {
    return pace.blank_breaks_line && character == " " ? std::string_view("\n") : character;
}

}  // namespace

void print(Terminal& console, std::string text) {
    const Pace& pace = language() == chinese ? chinese_pace : translated_pace;
    console.set_attribute(0xD);
    // Paced by deadline: the n-th step ends n steps after the start, however
    // long the writes took.
    Clock::time_point deadline = console.now();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text::char_length(text, at);
        const std::string_view character(text.data() + at, length);
        at += length;
        for (int step = 0; step < steps_of(pace, character); ++step) {
            if (step == 0) {
                if (character == "*") {
                    deadline += story_pause;
                    console.sleep_until(deadline);
                } else {
                    console.write(shown(pace, character));
                }
            }
            deadline += pace.step;
            console.sleep_until(deadline);
            if (exit(console)) {
                console.write("\n");
                colorclear(console);
                return;
            }
        }
    }
    colorclear(console);
    console.write("\n");
}

}  // namespace kf
