/*
 * Turns the low four bits of an attribute into a foreground colour sequence.
 */
#include "ansi/palette.h"

namespace kf::ansi {

std::string sgr_for(Attr attribute) {
    const int blue = (attribute & 0x1) ? 4 : 0;
    const int green = (attribute & 0x2) ? 2 : 0;
    const int red = (attribute & 0x4) ? 1 : 0;
    const int base = (attribute & 0x8) ? 90 : 30;
    // For 0xC, 90 + 1 gives 91.
    return "\x1b[" + std::to_string(base + (red | green | blue)) + "m";
}

}  // namespace kf::ansi
