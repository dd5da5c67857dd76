// A small terminal screen for the tests: it takes the bytes a UTF-8
// terminal would get (after the line discipline turned each line feed into
// a return and a line feed) and keeps what stands on each cell, in which
// colour, and where the cursor is. It is written apart from the game's own
// screen model, so that it can judge it: cursor moves, erasing, colours,
// wide characters, wrapping at the right margin and scrolling at the bottom.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kf::test {

class VtScreen {
  public:
    // How wide the characters that are not ASCII are: as Unicode says, with
    // the signs of ambiguous width ("·") narrow; as a terminal set up for
    // East Asian text shows them, those signs wide too; or as on a terminal
    // of a double-byte code page, every one of them wide.
    enum class Widths { unicode, ambiguous_wide, double_byte };
    VtScreen(int columns, int rows, Widths widths = Widths::unicode);

    void feed(std::string_view bytes);
    // A window made larger or smaller keeps the cells that still fit.
    void resize(int columns, int rows);

    // The same to the eye: characters, colours of what is not blank, the
    // cursor, its visibility and the colour in force for the next text.
    bool looks_like(const VtScreen& other) const;
    // The screen row by row, for a failure message.
    std::string dump() const;
    // The row's text without its trailing blanks.
    std::string line(int row) const;

  private:
    struct Cell {
        std::string glyph = " ";  // "" under the right half of a wide character
        int colour = 39;
    };

    void control(char byte);
    void csi(char final, const std::string& parameters);
    void print(std::string_view character, int width);
    void line_feed();
    void erase(int row, int from, int to);

    int columns_;
    int rows_;
    Widths widths_;
    std::vector<std::vector<Cell>> cells_;
    int row_ = 0;
    int column_ = 0;
    bool wrap_next_ = false;  // at the right margin: the next character wraps
    int colour_ = 39;
    bool cursor_visible_ = true;
    std::string sequence_;   // an escape sequence not finished yet
    std::string character_;  // a UTF-8 character not finished yet
};

}  // namespace kf::test
