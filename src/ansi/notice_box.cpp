/*
 * Joins the lines placed by the layout functions into one string of cursor moves and text, which
 * the caller has to encode and write.
 */
#include "ansi/notice_box.h"

#include "ansi/palette.h"
#include "text/notice_layout.h"

namespace kf::ansi {
namespace {

// The terminal counts from 1, so move_to(1, 1) is the top left corner.
std::string move_to(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

std::string notice_box(std::string_view text, std::string_view caption, WindowSize window) {
    std::string box = std::string(console_colours) + "\x1b[97m";
    for (const PlacedLine& line : notice_box_lines(text, caption, window)) {
        box += move_to(line.row, line.column) + line.text;
    }
    // Ends in the console's own colours, not in those that were in force before the box.
    return box + std::string(console_colours);
}

std::string size_notice(WindowSize needed, WindowSize window) {
    // The first line stands where the clear before it left the cursor.
    std::string notice;
    for (const PlacedLine& line : size_notice_lines(needed, window)) {
        if (!notice.empty()) notice += move_to(line.row, line.column);
        notice += line.text;
    }
    return notice;
}

}  // namespace kf::ansi
