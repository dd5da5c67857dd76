"""Ways through the game that the real-terminal tests share."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from real_terminal import log_in, wait_until
from xtest import FakeKeyboard

from texts import (CHAPTER1_PASSED, CHARACTERS_HINT, CRASH, DOOR_HINT,  # noqa: E402,F401
                   FIRST_MESSAGE8, INTRO8_START, LEVEL1_LINE, LEVEL8_LINE, PLAYER,
                   STORY1_END, STORY1_START, STORY_PROMPT)
from texts import MILEAGE_PATTERN as MILEAGE  # noqa: E402
MENU_LINE = "请选择想要游玩的章节"
PROMPT_WAIT = 1.0  # seconds a prompt is watched for going on by itself


def player_at(term):
    """(row, column) of the player on the screen, None when not shown."""
    term.text()
    for row in range(term.screen.lines):
        line = term.screen.buffer[row]
        for column in range(term.screen.columns):
            if line[column].data == PLAYER:
                return row, column
    return None


def frames_drawn(term):
    """Frames written whole so far (the game runs with KINGFISHER_FULL_FRAMES)."""
    return term.output().count(b"\x1b[2J")


def into_level1(term, cut_tap, prompt_waits=False):
    """From the menu: starts level 1, cuts its story with a Ctrl+Z held for
    `cut_tap` seconds, and passes the prompt after it. With `prompt_waits`,
    the prompt must come and wait for a key of its own: the Ctrl+Z that cut
    the story does not pass it too."""
    term.tap("1")
    term.wait_for(LEVEL1_LINE)
    term.tap("4")
    term.wait_for(STORY1_START, 10.0)
    term.tap("ctrl+z", cut_tap)
    # A press still down when the prompt comes may pass it too.
    if term.wait_for_any([STORY_PROMPT, DOOR_HINT]) == STORY_PROMPT:
        assert STORY1_END not in term.text(), "the story ran to its end:\n" + term.text()
        if prompt_waits:
            time.sleep(PROMPT_WAIT)
            assert DOOR_HINT not in term.text(), "the prompt did not wait:\n" + term.text()
        term.tap("x")
        term.wait_for(DOOR_HINT)
    else:
        assert not prompt_waits, "the Ctrl+Z that cut the story passed its prompt too"


def into_level8(term, cut_tap=0.05):
    """From the login to level 8's first frame, the intro cut by Ctrl+Z."""
    log_in(term, CHAPTER1_PASSED)
    term.tap("2")
    term.wait_for(LEVEL8_LINE)
    term.tap("4")
    term.wait_for(INTRO8_START, 10.0)
    term.tap("ctrl+z", cut_tap)
    return term.wait_for(FIRST_MESSAGE8)


def fly_with_w_held(term):
    """W held from the first frame until the flight ends: the mileages of
    the frames flown."""
    into_level8(term)
    start = len(term.output())
    term.keys("keydown w")
    try:
        wait_until(lambda: CRASH in term.text(), lambda: "no crash:\n" + term.text(), 10.0)
    finally:
        term.keys("keyup w")
    flown = term.output()[start:].decode("utf-8", "replace")
    return [int(m) for m in MILEAGE.findall(flown)]


# Level 1's start, and the chord cases: each from (1, 7) in the top row, two
# keys pressed so many seconds apart and held past the chord window, the
# turns they take and where the player then stands (the keys act in the
# order D, A, S, W). The edges go through the X test extension at their
# moment: xdotool adds its own delay between two keys.
LEVEL1_START = (1, 1)
CHORD_FROM = (1, 7)
CHORDS = [
    ("D+S at once", "d", 0.0, "s", 1, (2, 8)),
    ("D+S 20 ms apart", "d", 0.02, "s", 1, (2, 8)),
    ("D+S 40 ms apart", "d", 0.04, "s", 1, (2, 8)),
    ("D then A 20 ms apart", "d", 0.02, "a", 1, (1, 7)),
    # the second turn sees D still held: right is the wall, down is free
    ("D+S 80 ms apart", "d", 0.08, "s", 2, (2, 8)),
]
HOLD_AFTER = 0.1  # seconds the keys stay down after the second
SETTLE = 0.4  # seconds in which any further turn would have shown
WALK_LIMIT = 20  # steps


class Level1Grid:
    """The player's place in level 1's grid, read off the screen: the
    start's place on the screen is taken when the level shows."""

    def __init__(self, term):
        self.term = term
        self.origin = player_at(term)

    def position(self):
        row, column = player_at(self.term)
        return (LEVEL1_START[0] + row - self.origin[0],
                LEVEL1_START[1] + (column - self.origin[1]) // 2)

    def step(self, name):
        """A tap of one key, and its turn drawn."""
        frames = frames_drawn(self.term)
        self.term.tap(name)
        wait_until(lambda: frames_drawn(self.term) > frames, "a tap of %s drew no turn" % name)

    def walk_to(self, target):
        wait_until(lambda: player_at(self.term), "no player on the screen")
        for _ in range(WALK_LIMIT):
            if self.position() == target:
                return
            # Up or down first: the chord cases end in column 8, open from
            # the top row down.
            row, column = self.position()
            if row != target[0]:
                self.step("s" if row < target[0] else "w")
            else:
                self.step("d" if column < target[1] else "a")
        raise AssertionError("never got to %r: at %r\n%s" % (target, self.position(),
                                                             self.term.text()))


def chord_cases(term):
    """The chord cases from level 1's start, in a terminal whose game writes
    frames whole: the failures, as text (empty when every case holds)."""
    grid = Level1Grid(term)
    keyboard = FakeKeyboard(term.x.display)
    failures = []
    try:
        for name, first, apart, second, turns, lands in CHORDS:
            grid.walk_to(CHORD_FROM)
            time.sleep(SETTLE)
            frames = frames_drawn(term)
            pressed = time.perf_counter()
            keyboard.edge(first, True)
            while time.perf_counter() < pressed + apart:
                pass
            keyboard.edge(second, True)
            time.sleep(HOLD_AFTER)
            keyboard.edge(second, False)
            keyboard.edge(first, False)
            time.sleep(SETTLE)
            taken, at = frames_drawn(term) - frames, grid.position()
            if (taken, at) != (turns, lands):
                failures.append("%s: %d turns to %r, not %d to %r" % (name, taken, at, turns,
                                                                      lands))
    finally:
        keyboard.close()
    return failures
