"""The game in a terminal that speaks the keyboard protocol with releases
(the harness plays that terminal): the protocol is switched on at start and
off on the way out, a modifier alone ends no key wait, a key press does; and
in a terminal that does not speak it, the game asks, gets no answer to the
protocol query and goes on with plain bytes."""

import sys
import time

from kitty_pty import CTRL, LEFT_CTRL, KittyPty, key

# The last glyph of the title line, in its colour: the first frame is out.
TITLE = "\x1b[35m记".encode()
ALL_KEYS_AS_EVENTS = 1 | 2 | 8


def check_protocol_on_and_off(binary):
    with KittyPty(binary) as term:
        term.wait_for(TITLE)
        assert term.flags == [ALL_KEYS_AS_EVENTS], term.flags
        # Ctrl alone, pressed and released: the wait goes on.
        term.send(key(LEFT_CTRL, CTRL, 1))
        term.send(key(LEFT_CTRL, 1, 3))
        deadline = time.monotonic() + 0.3
        while time.monotonic() < deadline:
            term.pump(0.05)
        assert term.running(), "a modifier alone ended the key wait"
        term.send(key(ord("x")))
        term.send(key(ord("x"), 1, 3))
        assert term.wait_exit() == 0, term.status
        assert term.flags == [], "flags left on: %r" % term.flags
        assert term.modes_restored(), "terminal modes differ after the game"


def check_ctrl_c_as_an_event(binary):
    with KittyPty(binary) as term:
        term.wait_for(TITLE)
        term.send(key(LEFT_CTRL, CTRL, 1))
        term.send(key(ord("c"), CTRL, 1))
        assert term.wait_exit() == 130, term.status
        assert term.flags == [], "flags left on: %r" % term.flags
        assert term.modes_restored(), "terminal modes differ after the game"


def check_terminal_without_protocol(binary):
    with KittyPty(binary, speaks_protocol=False) as term:
        term.wait_for(TITLE)
        assert b"\x1b[>" not in term.output, "flags pushed on a terminal without them"
        term.send(b"x")
        assert term.wait_exit() == 0, term.status
        assert term.modes_restored(), "terminal modes differ after the game"


def main(binary):
    check_protocol_on_and_off(binary)
    check_ctrl_c_as_an_event(binary)
    check_terminal_without_protocol(binary)
    print("keyboard protocol: ok")


if __name__ == "__main__":
    main(sys.argv[1])
