#include "ui/story_printer.h"

#include "text/text.h"
#include "ui/chords.h"
#include "ui/ops.h"

namespace kf {
namespace {

constexpr Millis story_step{30};
constexpr Millis story_pause{2000};

}  // namespace

void print(Terminal& console, std::string text) {
    console.set_attribute(0xD);
    // Paced by deadline: the n-th step ends n steps after the start, however
    // long the writes took.
    Clock::time_point deadline = console.now();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text::char_length(text, at);
        const std::string_view character(text.data() + at, length);
        at += length;
        for (int step = 0; step < text::code_page_bytes(character); ++step) {
            if (step == 0) {
                if (character == "*") {
                    deadline += story_pause;
                    console.sleep_until(deadline);
                } else {
                    console.write(character == " " ? std::string_view("\n") : character);
                }
            }
            deadline += story_step;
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
