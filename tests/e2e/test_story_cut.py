"""Ctrl+Z typed while a story is being typed cuts the story, in a terminal
that sends plain bytes: the printer sees the chord without waiting for it,
and the chord is spent on the cut, so the level's prompt after the story
still waits for a key and the level is not left."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from test_exit_paths import in_menu, interrupt
from test_level1 import DOOR_HINT
from tmux_terminal import TmuxTerminal

STORY_START = "你重重摔落在地上"
STORY_END = "殊不知"
PROMPT = "按任意键继续游戏"


def main(binary):
    with TmuxTerminal(binary) as term:
        in_menu(term)
        term.type("1")
        term.wait_for("第一关:初探矩阵(冒险中)")
        term.type("4")
        term.wait_for(STORY_START, timeout=10.0)
        term.key("C-z")
        shown = term.wait_for(PROMPT)
        assert STORY_END not in shown, "the story ran to its end:\n" + shown
        time.sleep(0.3)
        assert DOOR_HINT not in term.screen(), "the cut also passed the prompt"
        term.type("x")
        term.wait_for(DOOR_HINT)
        interrupt(term)
    print("story cut: ok")


if __name__ == "__main__":
    main(sys.argv[1])
