"""A typed line full of escapes (a pasted save code could carry them) is
drawn again as text when the window size changes: the game stays on its own
screen and the window title stays as it was. The terminal's echo already
shows the escapes as ^[; the redraw after the resize shows them the same way."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from tmux_terminal import TmuxTerminal

HOSTILE = "\x1b[?1049l\x1b]2;pwned\x07\u009b2J"
WARNING = "读入数据错误"


def main(binary):
    with TmuxTerminal(binary) as term:
        term.wait_for("A0000")
        title = term.pane("pane_title")
        term.type(HOSTILE)
        term.wait_for("^[[?1049l")  # echoed by the terminal
        term._tmux("resize-window", "-t", "kf", "-x", "100", "-y", "30")
        deadline = time.monotonic() + 5
        while term.pane("pane_width") != "100":
            assert time.monotonic() < deadline, "the window never got narrower"
            time.sleep(0.02)
        term.key("Enter")  # a broken code: a warning, waited on, drawn whole again
        shown = term.wait_for(WARNING)
        time.sleep(0.3)
        assert term.pane("alternate_on") == "1", "the redraw left the game's screen"
        assert term.pane("pane_title") == title, "the redraw set the title"
        assert "^[[?1049l^[]2;pwned^G" in term.screen(), "the line is not shown as text:\n" + shown
    print("typed redraw: ok")


if __name__ == "__main__":
    main(sys.argv[1])
