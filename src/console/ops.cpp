/*
 * Small helpers over Terminal for coloured writing, waiting, key checks and a paced story printer.
 * An attribute set by put or say stays in force until another is set, which is why logo and print
 * finish with colorclear. The two-key checks share chord, and print polls one of them, exit, so
 * that a story can be cut short.
 */
#include "console/ops.h"

#include <array>
#include <utility>

#include "console/text.h"

namespace kf {
namespace {

constexpr Attr default_attribute = 0x7;
constexpr Millis story_step{30};
constexpr Millis story_pause{2000};

bool chord(Terminal& console, char letter) {
    return console.key_down(vk::control) && held(console, letter);
}

}  // namespace

void put(Terminal& console, Attr attribute, std::string_view text) {
    console.set_attribute(attribute);
    console.write(text);
}

void say(Terminal& console, Attr attribute, std::string_view text) {
    put(console, attribute, text);
    console.write("\n");
}

void colorclear(Terminal& console) {
    console.set_attribute(default_attribute);
}

void pause(Terminal& console) {
    console.wait_key();
}

void wait(Terminal& console, double seconds) {
    // The cast drops any fraction of a millisecond: 1.5 gives 1500 ms and 0.0305 gives 30 ms.
    console.sleep(Millis(static_cast<long long>(seconds * 1000)));
}

void cls(Terminal& console) {
    console.clear();
}

bool held(Terminal& console, char key) {
    const auto code = static_cast<unsigned char>(key);
    // Letters are looked up by their capital, so 'e' is asked for as 'E' (69); other characters
    // keep their own code.
    return console.key_down(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code);
}

void qd(Terminal& window) {
    window.message_box("该功能暂未实现,敬请期待!", "敬请期待");
}

void logo(Terminal& console) {
    static constexpr std::array<std::pair<std::string_view, Attr>, 7> glyphs{
        {{"新", 0xE}, {"·", 0x7}, {"翠", 0x4}, {"鸟", 0x6}, {"迷", 0x2}, {"途", 0x1}, {"记", 0x5}}};
    for (const auto& [glyph, attribute] : glyphs) put(console, attribute, glyph);
    console.write("\n");
    colorclear(console);
}

bool Ctrl_E(Terminal& console) {
    return chord(console, 'E');
}
// Only reports that Ctrl and Z are down; it ends nothing itself, the caller has to act on it.
bool exit(Terminal& console) {
    return chord(console, 'Z');
}
bool GUN_W(Terminal& console) {
    return chord(console, 'W');
}
bool GUN_A(Terminal& console) {
    return chord(console, 'A');
}
bool GUN_S(Terminal& console) {
    return chord(console, 'S');
}
bool GUN_D(Terminal& console) {
    return chord(console, 'D');
}

void print(std::string text, Terminal& console) {
    console.set_attribute(0xD);
    // Paced by deadline: the n-th step ends n steps after the start, however
    // long the writes took.
    Clock::time_point deadline = console.now();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text::char_length(text, at);
        const std::string_view character(text.data() + at, length);
        at += length;
        // One 30 ms step per code page byte, so a two-byte character takes 60 ms.
        for (int step = 0; step < text::code_page_bytes(character); ++step) {
            if (step == 0) {
                // Written on the first step only, or a two-byte character would appear twice. A
                // star is not shown but adds 2000 ms before its steps, and a space becomes a line
                // break.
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
