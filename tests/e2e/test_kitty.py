"""The game in a terminal that speaks the keyboard protocol with releases
(the harness plays that terminal): the protocol is on for key screens, off
while the save code is typed and at the end; a modifier alone ends no key
wait; keys held together act together. And in a terminal that does not speak
it: no flags are pushed, plain bytes work."""

import sys
import time

from kitty_pty import CTRL, LEFT_CTRL, KittyPty, key

FRESH_CODE = b"A0000"
MENU = "已是最新版本".encode()
ACHIEVEMENTS = "成就列表(3)".encode()
SETTINGS = "控制台(第1页)".encode()
ALL_KEYS_AS_EVENTS = 1 | 2 | 8
CLEAR = b"\x1b[2J"


def wait_until(term, condition, what, timeout=5.0):
    deadline = time.monotonic() + timeout
    while not condition():
        assert time.monotonic() < deadline, what
        term.pump(0.02)


def log_in(term):
    term.wait_for(FRESH_CODE)
    wait_until(term, lambda: term.flags == [], "flags still on while the code is typed")
    term.send(FRESH_CODE + b"\n")
    term.wait_for(b"(0")
    term.send(b"0\n")
    term.wait_for(MENU)


def check_protocol(binary):
    with KittyPty(binary) as term:
        log_in(term)
        assert b"\x1b[>11u" in term.output, "the flags were never pushed"
        wait_until(term, lambda: term.flags == [ALL_KEYS_AS_EVENTS],
                   "flags not pushed again for the menu: %r" % term.flags)

        # Ctrl alone, pressed and released: the menu's wait goes on.
        frames = term.output.count(CLEAR)
        term.send(key(LEFT_CTRL, CTRL, 1) + key(LEFT_CTRL, 1, 3))
        deadline = time.monotonic() + 0.3
        while time.monotonic() < deadline:
            term.pump(0.05)
        assert term.output.count(CLEAR) == frames, "a modifier alone ended the key wait"

        # 9 and Ctrl+E held together: the achievements, then the settings console.
        # The three key-downs make one turn, so the achievements wait for a
        # key of their own while Ctrl+E stays held.
        term.send(key(ord("9")) + key(LEFT_CTRL, CTRL, 1) + key(ord("e"), CTRL, 1))
        term.wait_for(ACHIEVEMENTS)
        term.send(key(ord("x"), CTRL, 1) + key(ord("x"), CTRL, 3))
        term.wait_for(SETTINGS)
        shown = term.output[term.output.rfind(MENU):]
        assert ACHIEVEMENTS in shown, "9 was held but the achievements never opened"

        term.send(key(ord("c"), CTRL, 1))
        assert term.wait_exit() == 130, term.status
        assert term.flags == [], "flags left on: %r" % term.flags
        assert term.modes_restored(), "terminal modes differ after the game"


def check_terminal_without_protocol(binary):
    with KittyPty(binary, speaks_protocol=False) as term:
        log_in(term)
        assert b"\x1b[>" not in term.output, "flags pushed on a terminal without them"
        term.send(b"9")
        term.wait_for(ACHIEVEMENTS)
        term.send(b"\x03")  # Ctrl+C
        assert term.wait_exit() == 130, term.status
        assert term.modes_restored(), "terminal modes differ after the game"


def main(binary):
    check_protocol(binary)
    check_terminal_without_protocol(binary)
    print("keyboard protocol: ok")


if __name__ == "__main__":
    main(sys.argv[1])
