"""On key screens the control chords are keys of the game, not commands to
the terminal: Ctrl+S does not stop the output, Ctrl+D does not end the input."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from test_exit_paths import in_menu, interrupt
from tmux_terminal import TmuxTerminal

ACHIEVEMENTS = "成就列表(3)"


def main(binary):
    with TmuxTerminal(binary) as term:
        in_menu(term)
        for chord in ("C-s", "C-d"):
            term.key(chord)
        # Had one of them stopped the output or ended the input, the next key
        # would show nothing.
        term.type("9")
        term.wait_for(ACHIEVEMENTS)
        interrupt(term)
    print("keys: ok")


if __name__ == "__main__":
    main(sys.argv[1])
