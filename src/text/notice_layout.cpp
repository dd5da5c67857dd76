/*
 * Turns the texts of a notice into placed lines and draws nothing itself. The size notice has
 * fixed places in the corner, while the box is first measured in columns, then framed, then
 * centred. Widths are counted in columns and not in bytes, since the padding has to line up on the
 * screen.
 */
#include "text/notice_layout.h"

#include <algorithm>

#include "text/catalogue.h"
#include "text/text.h"

namespace kf {
namespace {

// Adds up whole characters: two Chinese characters are six bytes but four columns.
int columns_of(std::string_view text) {
    int total = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text::char_length(text, at);
        total += text::columns(text.substr(at, length));
        at += length;
    }
    return total;
}

// "| text    |" padded to the inner width.
std::string framed(std::string_view text, int inner, bool right_aligned) {
    // `inner` must be at least the width of `text`, or the negative difference becomes a huge
    // count. `notice_box_lines` sees to that by taking the widest of its three texts.
    const std::string padding(static_cast<std::size_t>(inner - columns_of(text)), ' ');
    return right_aligned ? "| " + padding + std::string(text) + " |"
                         : "| " + std::string(text) + padding + " |";
}

}  // namespace

std::vector<PlacedLine> size_notice_lines(WindowSize needed, WindowSize window) {
    const auto size = [](WindowSize of) {
        return std::to_string(of.columns) + "x" + std::to_string(of.rows);
    };
    return {{1, 1, std::string(tr("窗口太小"))},
            {2, 1, fill(tr("需要 {}"), {size(needed)})},
            {3, 1, fill(tr("现在 {}"), {size(window)})}};
}

std::vector<PlacedLine> notice_box_lines(std::string_view text, std::string_view caption,
                                         WindowSize window) {
    constexpr std::string_view button = "[ OK ]";
    const int inner = std::max({columns_of(text), columns_of(caption), columns_of(button)});
    // The dashes with a plus at each end, made in place: g++ 12 sees a false
    // overlap (-Wrestrict) when a literal is added to a temporary here.
    std::string rule(static_cast<std::size_t>(inner + 4), '-');
    rule.front() = '+';
    rule.back() = '+';
    const std::vector<std::string> lines{rule,
                                         framed(caption, inner, false),
                                         rule,
                                         framed(text, inner, false),
                                         framed(button, inner, true),
                                         rule};
    const int height = static_cast<int>(lines.size());
    // For the 6 lines in 24 rows this gives (24 - 6) / 2 + 1 = 10, so nine rows stay free above
    // and below. In a window smaller than the box it stops at 1, and the box runs over the far
    // edge.
    const int top = std::max(1, (window.rows - height) / 2 + 1);
    const int left = std::max(1, (window.columns - (inner + 4)) / 2 + 1);
    std::vector<PlacedLine> placed;
    for (int line = 0; line < height; ++line) {
        placed.push_back({top + line, left, lines[static_cast<std::size_t>(line)]});
    }
    return placed;
}

}  // namespace kf
