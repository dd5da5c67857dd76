/*
 * Tests key chords through one helper, which reads the key state afresh on each call and keeps
 * nothing between calls.
 */
#include "ui/chords.h"

#include "ui/ops.h"

namespace kf {
namespace {

// The letter is looked up only once Ctrl is found down.
bool chord(Terminal& console, char letter) {
    return console.key_down(vk::control) && held(console, letter);
}

}  // namespace

bool Ctrl_E(Terminal& console) {
    return chord(console, 'E');
}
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

}  // namespace kf
