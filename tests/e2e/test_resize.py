"""Resizes the window while a level waits for a key: the game draws its
frame again at once, a window too small for the frame shows the notice of
the size needed and the size now, and the frame comes back when the window
is large enough again. A key typed while the notice stands still counts.

Then plays the same turns of level 1 with differences on and with whole
frames (KINGFISHER_FULL_FRAMES=1), in two terminals side by side, and compares what
the two screens show, colours included, after every turn."""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from tmux_terminal import TmuxTerminal

SGR = re.compile(r"\x1b\[([0-9;]*)m")

DOOR_HINT = "尝试着使用W,A,S,D控制角色进入大门吧!"
WALLS = "墙墙墙墙墙墙墙墙墙墙"
TURNS = "sssdddddsddss"


def into_level1(term):
    term.log_in()
    term.type("1")
    term.wait_for("第一关:初探矩阵(冒险中)")
    term.type("4")
    term.wait_for("你重重摔落", timeout=10.0)
    term.key("C-z")
    term.wait_for("按任意键继续游戏")
    term.type("x")
    term.wait_for(DOOR_HINT)


def player_row(screen):
    """The screen row that holds the player."""
    return next(number for number, line in enumerate(screen.splitlines()) if "我" in line)


def resizing_redraws_at_once(binary):
    with TmuxTerminal(binary) as term:
        into_level1(term)
        start = player_row(term.screen())
        term.resize(100, 30)
        term.wait_for(DOOR_HINT)
        # The frame needs 13 rows with the cursor's line under the grid.
        term.resize(60, 10)
        shown = term.wait_for("现在 60x10")
        assert "窗口太小" in shown and "需要 " in shown, shown
        assert WALLS not in shown, shown
        term.type("s")  # one step down, taken while the notice stands
        term.resize(60, 12)
        term.wait_for("现在 60x12")
        term.resize(80, 24)
        shown = term.wait_for(DOOR_HINT)
        assert WALLS in shown, shown
        assert player_row(shown) == start + 1, shown


def as_seen(capture):
    """Each character of a captured screen with its colour; a blank shows
    none, so its colour is left out."""
    seen = []
    colour = "39"
    at = 0
    while at < len(capture):
        sgr = SGR.match(capture, at)
        if sgr:
            for value in sgr.group(1).split(";"):
                if value in ("", "0", "39"):
                    colour = "39"
                elif value.startswith(("3", "9")):
                    colour = value
            at = sgr.end()
            continue
        seen.append((capture[at], None if capture[at] in " \n" else colour))
        at += 1
    return seen


def differences_look_like_whole_frames(binary):
    with TmuxTerminal(binary) as fast, \
            TmuxTerminal(binary, env={"KINGFISHER_FULL_FRAMES": "1"}) as whole:
        for term in (fast, whole):
            into_level1(term)
        for step, key in enumerate(TURNS):
            for term in (fast, whole):
                before = term.screen(colours=True)
                term.type(key)
                term.wait_until(lambda shown, before=before: shown != before, colours=True)
            seen, expected = fast.screen(colours=True), whole.screen(colours=True)
            assert as_seen(seen) == as_seen(expected), (step, seen, expected)


def main(binary):
    resizing_redraws_at_once(binary)
    differences_look_like_whole_frames(binary)
    print("resize: ok")


if __name__ == "__main__":
    main(sys.argv[1])
