#include "level/level_title.h"

#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {
namespace {

// How each difficulty is named on the title, and in which colour.
struct DifficultyLook {
    std::string_view word;
    Attr attribute;
};
constexpr std::array<DifficultyLook, 3> difficulties{{
    {"简单模式", 0xA},
    {"普通模式", 0xE},
    {"困难模式", 0xC},
}};

// The difficulty as an index of the tables above and of a level's read-outs.
std::size_t difficulty_index() {
    // The setting must be 1 to 3: 1 gives index 0, and 3 gives 2, the last entry.
    return static_cast<std::size_t>(difficulty()) - 1;
}

}  // namespace

void level_title(Terminal& console, std::string_view name, const Readouts& readouts,
                 std::string_view start_line) {
    cls(console);
    logo(console);
    say(console, 0x7, tr(name));
    put(console, 0x8, tr("当前难度:"));
    const std::size_t difficulty = difficulty_index();
    say(console, difficulties[difficulty].attribute, tr(difficulties[difficulty].word));
    say(console, 0xD, tr(readouts[difficulty]));
    say(console, 0x3, tr(start_line));
    wait(console, Seconds(3));
}

}  // namespace kf
