"""Flies level 8 in a pseudo-terminal that speaks the keyboard protocol: the
pilot reads each frame the game writes, and holds or lets go of W (as press,
repeat and release events) for the tick after it, following a route.

The first frame is written at its key wait: the key the pilot presses then
(W, or X when the route starts without it) starts the flight, and what it
holds is what the first two samples find. Every later frame is written
after its own tick's W sample, so what the pilot does on seeing the frame
of mileage m is what the sample at mileage m + 1 finds."""

import re
import time

import texts
from kitty_pty import CTRL, LEFT_CTRL, key

W = ord("w")
FRAME_END = b"\x1b[?2026l"
MILEAGE = re.compile((texts.MILEAGE + "(\\d+)").encode())
ESCAPE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")
PLAYER = texts.PLAYER.encode()

# W ("W") or not (".") at each move from mileage 0 to the exit door at 292,
# in normal and hard mode: over the walls, through the passing half of each
# gate, under the column that changes after the quiz.
WHOLE_PIPE = (
    "WW.W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W..W........WWWW..W....."
    "WW.W..W.....WW.W..W..W..W..W..W..W.....WW.W....W.W.W..W..W..W..W..W..W..W..W..W..W..W.."
    "W..W..W..W..W..W.........W..W.WWWW..W..W.........W..WWWW.W..W..W..W..W..W..W..W..W..W.."
    "W..W..W..W.....W.WW..W..W..W..")


MENU = texts.MENU.encode()
LEVEL_LINE = texts.LEVEL8_LINE.encode()
INTRO_START = "你".encode()


def press(term, code):
    """A key pressed, and let go once the screen has had time to test it."""
    term.send(key(code))
    deadline = time.monotonic() + 0.1
    while time.monotonic() < deadline:
        term.pump(0.02)
    term.send(key(code, 1, 3))


def open_level8(term):
    """Logs in with chapter 1 passed, opens level 8 and cuts its intro with
    Ctrl+Z, whose press does not start the flight: the first frame comes."""
    term.wait_for(b"A0000")
    term.send(b"Ag000\n")
    term.wait_for(b"(0")
    term.send(b"0\n")
    term.wait_for(MENU)
    press(term, ord("2"))
    term.wait_for(LEVEL_LINE)
    press(term, ord("4"))
    # The intro is typed a glyph a write; its first glyph is enough.
    term.wait_for(b"\x1b[?2026h" + INTRO_START, timeout=6.0)
    term.send(key(LEFT_CTRL, CTRL, 1) + key(ord("z"), CTRL, 1) + key(ord("z"), 1, 3) +
              key(LEFT_CTRL, 1, 3))


class Frame:
    def __init__(self, at, mileage, row, size, flushes):
        self.at = at          # when the frame's last byte was read
        self.mileage = mileage
        self.row = row        # the player's row in the pipe, None when not shown
        self.size = size      # bytes the game wrote for it
        self.flushes = flushes  # synchronized writes since the frame before, its own included


def player_row(frame_bytes):
    """The pipe row of the player: the frame's lines after the mileage line."""
    plain = ESCAPE.sub(b"", frame_bytes)
    lines = plain.split(b"\n")
    for index, line in enumerate(lines):
        if MILEAGE.search(line):
            for row, pipe_line in enumerate(lines[index + 1:index + 16]):
                if PLAYER in pipe_line:
                    return row
    return None


class Pilot:
    def __init__(self, term, route=WHOLE_PIPE, start_mileage=0):
        assert route[:1] == route[1:2], "the first two samples find the same W"
        self.term = term
        self.route = route
        self.start = start_mileage
        self.holding = False
        self.frames = []
        self._read = len(term.output)
        self._flushes = 0

    def _hold(self, down):
        if down:
            # A held key repeats; each repeat is one more press for the queue.
            self.term.send(key(W, 1, 2 if self.holding else 1))
        elif self.holding:
            self.term.send(key(W, 1, 3))
        self.holding = down

    def new_frames(self):
        """The frames written since the last look, in order."""
        found = []
        while True:
            end = self.term.output.find(FRAME_END, self._read)
            if end < 0:
                return found
            frame_bytes = self.term.output[self._read:end + len(FRAME_END)]
            self._read = end + len(FRAME_END)
            self._flushes += 1
            mileages = MILEAGE.findall(frame_bytes)
            if mileages:
                found.append(Frame(time.perf_counter(), int(mileages[-1]),
                                   player_row(frame_bytes), len(frame_bytes), self._flushes))
                self._flushes = 0

    def steer(self, frame):
        """Keeps the frame, and holds W or not for the move after it."""
        first = not self.frames
        self.frames.append(frame)
        move = frame.mileage - self.start + (0 if first else 1)
        down = move < len(self.route) and self.route[move] == "W"
        if first and not down:
            self.term.send(key(ord("x")) + key(ord("x"), 1, 3))
        self._hold(down)

    def fly(self, until, timeout=30.0):
        """Flies until `until(frame)` holds for a frame; returns that frame."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.term.pump(0.01)
            for frame in self.new_frames():
                self.steer(frame)
                if until(frame):
                    return frame
        raise AssertionError("the flight never got there; last frames: %r" %
                             [(f.mileage, f.row) for f in self.frames[-5:]])

    def let_go(self):
        self._hold(False)
