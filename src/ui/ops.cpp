/*
 * Thin helpers over the terminal, with `put` under `say` and `logo`. An attribute set by `put` or
 * `say` stays in force after the call, so a caller that wants the default back calls `colorclear`,
 * as `logo` does at its end.
 */
#include "ui/ops.h"

#include <array>
#include <utility>

#include "text/catalogue.h"
#include "text/text.h"

namespace kf {
namespace {

constexpr Attr default_attribute = 0x7;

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

void wait(Terminal& console, Millis duration) {
    console.sleep_until(console.now() + duration);
}

void cls(Terminal& console) {
    console.clear();
}

bool held(Terminal& console, char key) {
    const auto code = static_cast<unsigned char>(key);
    // Keys are asked for by the capital's code, so 'w' (0x77) is sent as 0x57, while a digit goes
    // through unchanged.
    return console.key_down(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code);
}

void qd(Terminal& console) {
    console.message_box(tr("该功能暂未实现,敬请期待!"), tr("敬请期待"));
}

void logo(Terminal& console) {
    static constexpr std::array<std::pair<std::string_view, Attr>, 7> glyphs{
        {{in_context("logo", "新"), 0xE},
         {"·", 0x7},
         {in_context("logo", "翠"), 0x4},
         {in_context("logo", "鸟"), 0x6},
         {in_context("logo", "迷"), 0x2},
         {in_context("logo", "途"), 0x1},
         {in_context("logo", "记"), 0x5}}};
    // The table holds the glyphs as they are before `tr`; each is looked up under "logo" at the
    // moment it is drawn.
    for (const auto& [glyph, attribute] : glyphs) put(console, attribute, tr("logo", glyph));
    console.write("\n");
    colorclear(console);
}

}  // namespace kf
