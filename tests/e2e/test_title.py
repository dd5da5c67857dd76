"""Starts the game in a real terminal, sees the coloured title line, ends the
input at the login prompt and finds the terminal as it was."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from tmux_terminal import TmuxTerminal

# Each glyph of the title line in its ANSI colour: yellow, grey, red, dark
# yellow, green, blue, magenta.
# On the console's black, as every colour of the game.
COLOURED_TITLE = ("\x1b[93m\x1b[40m新\x1b[37m·\x1b[31m翠\x1b[33m鸟\x1b[32m迷\x1b[34m途\x1b[35m记")


def main(binary):
    with TmuxTerminal(binary) as term:
        term.wait_for("翠鸟迷途记")
        assert COLOURED_TITLE in term.screen(colours=True), term.screen(colours=True)
        assert term.pane("alternate_on") == "1", "the game is not on the alternate screen"
        term.key("C-d")
        status = term.wait_exit()
        assert status == 0, status
        assert term.modes_restored(), "terminal modes differ after the game"
    print("title: ok")


if __name__ == "__main__":
    main(sys.argv[1])
