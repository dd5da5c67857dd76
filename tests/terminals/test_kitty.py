"""kitty, started with the game as its command as a desktop launcher does:
the start-up answers come late but are waited for, so the login line stays
clean and the keyboard protocol is on; a Ctrl+Z tapped for 5 or 50 ms cuts
a story, and the prompt after it waits for a key of its own; keys pressed
together (at once, 20 and 40 ms apart) act as one turn, D and A 20 ms apart
cancel out, keys 80 ms apart take two turns; level 8 with W held from
the first frame hits the ceiling on the third move; and a Ctrl+C tapped for
1 ms ends the game without a key release reaching the shell."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from real_terminal import DISPLAYS, RealTerminal, XServer, need, python_with_pyte, wait_until

python_with_pyte()
need("kitty")

from flows import MENU_LINE, chord_cases, fly_with_w_held, into_level1  # noqa: E402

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

        into_level1(term, cut_tap=0.005, prompt_waits=True)
        failures = chord_cases(term)
        assert not failures, "\n".join(failures)
        # Out of the level to the menu, and in again with a Ctrl+Z held as
        # long as a person's tap.
        term.tap("ctrl+z")
        term.wait_for(MENU_LINE)
        into_level1(term, cut_tap=0.05, prompt_waits=True)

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
    with XServer(displays=DISPLAYS) as x:
        chord_cut_and_interrupt(x, binary)
        level8(x, binary)
    print("kitty: ok")


if __name__ == "__main__":
    main(sys.argv[1])
