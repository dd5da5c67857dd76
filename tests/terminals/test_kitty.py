"""kitty, started with the game as its command as a desktop launcher does:
the start-up answers come late but are waited for, so the login line stays
clean and the keyboard protocol is on; D and S pressed 20 ms apart act as
one turn; a Ctrl+Z tapped for 5 ms cuts a story; level 8 with W held from
the first frame hits the ceiling on the third move; and a Ctrl+C tapped for
1 ms ends the game without a key release reaching the shell."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from real_terminal import RealTerminal, XServer, need, python_with_pyte, wait_until

python_with_pyte()
need("kitty")

from flows import (fly_with_w_held, frames_drawn, into_level1,  # noqa: E402
                   player_at)

GAME_ENV = {"KINGFISHER_FULL_FRAMES": "1"}


def chord_cut_and_interrupt(x, binary):
    with RealTerminal(x, "kitty", binary, env=GAME_ENV) as term:
        term.wait_for("A0000", 10.0)
        term.type_line("A0000")
        shown = term.wait_for("(0")
        assert "^[" not in shown and "[?" not in shown, "answers on the login line:\n" + shown
        assert b"\x1b[>11u" in term.output(), "the keyboard protocol was never switched on"
        term.type_line("0")
        term.wait_for("已是最新版本")

        into_level1(term, cut_tap=0.005)
        for _ in range(6):
            frames = frames_drawn(term)
            term.tap("d")
            wait_until(lambda: frames_drawn(term) > frames, "a tap of D drew no turn")
        before = player_at(term)
        frames = frames_drawn(term)
        term.keys("keydown d", "sleep 0.02", "keydown s", "sleep 0.1", "keyup s", "keyup d")
        wait_until(lambda: player_at(term) != before, "the chord moved nobody")
        after = player_at(term)
        assert (after[0] - before[0], after[1] - before[1]) == (1, 2), (before, after)
        assert frames_drawn(term) - frames == 1, "D and S 20 ms apart took %d turns" % (
            frames_drawn(term) - frames)

        term.tap("ctrl+c", 0.001)
        assert term.status() == 130
        leaked = term.after_exit()
        assert leaked == "b''", "the shell got " + leaked
        out = term.output()
        assert out.count(b"\x1b[?2026h") == out.count(b"\x1b[?2026l"), \
            "synchronized output ended without a start"


def level8(x, binary):
    with RealTerminal(x, "kitty", binary, env=GAME_ENV) as term:
        mileages = fly_with_w_held(term)
        assert mileages == [1, 2, 3], "W held flew %r" % mileages


def main(binary):
    with XServer() as x:
        chord_cut_and_interrupt(x, binary)
        level8(x, binary)
    print("kitty: ok")


if __name__ == "__main__":
    main(sys.argv[1])
