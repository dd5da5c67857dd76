"""The start-up question in a pseudo-terminal that answers as xterm does:
the device attributes with twelve fields, no keyboard protocol. The login
comes as soon as the answer has; an answer in pieces is put back together;
keys typed before the answer reach the login's typed line; an answer that
comes after the wait is over never stays on the screen."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from kitty_pty import KittyPty  # noqa: E402

XTERM_ANSWER = b"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"
HARNESS_ANSWER = b"\x1b[?62;22c"  # what the harness itself would answer
LOGIN = b"A0000"  # the fresh code the login shows
NETWORK_QUESTION = b"(0"
MENU = "已是最新版本".encode()
PROBE_LIMIT = 2.0


class XtermPty(KittyPty):
    """Answers the first attributes query with `typed_before` first, then
    xterm's answer cut into `pieces` sent `gap` seconds apart, `delay`
    seconds after the query."""

    def __init__(self, binary, typed_before=b"", delay=0.0, pieces=1, gap=0.0):
        self.typed_before, self.delay, self.pieces, self.gap = typed_before, delay, pieces, gap
        self.answered_at = None
        self.first = True
        super().__init__(binary, speaks_protocol=False,
                         env={"TERM": "xterm", "KINGFISHER_NO_X11_KEYS": "1"})

    def send(self, data):
        if data != HARNESS_ANSWER:
            super().send(data)
            return
        if not self.first:
            super().send(XTERM_ANSWER)
            return
        self.first = False
        super().send(self.typed_before)
        time.sleep(self.delay)
        size = -(-len(XTERM_ANSWER) // self.pieces)
        for at in range(0, len(XTERM_ANSWER), size):
            if at > 0:
                time.sleep(self.gap)
            super().send(XTERM_ANSWER[at:at + size])
        self.answered_at = time.monotonic()


def wait_until(term, condition, what, timeout=5.0):
    deadline = time.monotonic() + timeout
    while not condition():
        assert time.monotonic() < deadline, what
        term.pump(0.01)


def comes_at_once(binary):
    for pieces, gap in ((1, 0.0), (5, 0.01)):
        with XtermPty(binary, pieces=pieces, gap=gap) as term:
            term.wait_for(LOGIN, timeout=PROBE_LIMIT + 3)
            took = time.monotonic() - term.answered_at
            assert took < 0.1, "the login came %.3f s after the answer (%d pieces)" % (took, pieces)
            started = term.answered_at - term.started
            print("answer in %d piece(s): login %.1f ms after the answer (%.1f ms after start)"
                  % (pieces, 1000 * took, 1000 * (started + took)))
            # Nothing of the answer is left for the screens: after the login
            # the menu stays the menu.
            term.send(LOGIN + b"\r")
            term.wait_for(NETWORK_QUESTION)
            term.send(b"0\r")
            term.wait_for(MENU)
            frames = term.frames()
            deadline = time.monotonic() + 0.3
            while time.monotonic() < deadline:
                term.pump(0.05)
            assert MENU.decode() in term.last_frame(), term.last_frame()
            assert term.frames() == frames, "a key the player never typed moved the menu on"


def typed_before_the_answer_logs_in(binary):
    # The whole line typed before the answer (Enter in key mode is "\r"),
    # or its start, with a mistake erased, and the rest typed after; or a
    # key typed early that the player erases at the login.
    for before, after in ((LOGIN + b"\r", b""), (b"A1\x7f00", b"00\r"),
                          (b"1", b"\x7f" + LOGIN + b"\r")):
        with XtermPty(binary, typed_before=before, delay=0.05) as term:
            term.wait_for(LOGIN)
            term.send(after)
            term.wait_for(NETWORK_QUESTION)
            login_line = term.output[term.output.rfind(LOGIN):]
            assert login_line.count(LOGIN) == 1 and b"A1" not in login_line, login_line


def late_answer_never_stays(binary):
    with XtermPty(binary, delay=PROBE_LIMIT + 0.3) as term:
        term.wait_for(LOGIN, timeout=PROBE_LIMIT + 3)
        # The answer comes while the login's line is typed: the terminal
        # echoes it, the line drops it and the screen is drawn again.
        wait_until(term, lambda: term.answered_at is not None, "no answer sent")
        term.send(LOGIN + b"\r")
        term.wait_for(NETWORK_QUESTION)
        term.pump(0.1)
        assert b"[?64" not in term.last_frame().encode(), term.last_frame()


def main(binary):
    comes_at_once(binary)
    typed_before_the_answer_logs_in(binary)
    late_answer_never_stays(binary)
    print("start-up: ok")


if __name__ == "__main__":
    main(sys.argv[1])
