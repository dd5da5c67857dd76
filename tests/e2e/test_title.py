"""Starts the game in a real terminal, sees the title line, ends the input at
the login prompt and finds the terminal as it was."""

import sys

from tmux_terminal import TmuxTerminal


def main(binary):
    with TmuxTerminal(binary) as term:
        term.wait_for("翠鸟迷途记")
        term.key("C-d")
        status = term.wait_exit()
        assert status == 0, status
        assert term.modes_restored(), "terminal modes differ after the game"
    print("title: ok")


if __name__ == "__main__":
    main(sys.argv[1])
