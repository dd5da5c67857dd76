"""Ways through the game that the real-terminal tests share."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from real_terminal import log_in, wait_until

from texts import (CHAPTER1_PASSED, CHARACTERS_HINT, CRASH, DOOR_HINT,  # noqa: E402,F401
                   FIRST_MESSAGE8, INTRO8_START, LEVEL1_LINE, LEVEL8_LINE, PLAYER,
                   STORY1_END, STORY1_START, STORY_PROMPT)
from texts import MILEAGE_PATTERN as MILEAGE  # noqa: E402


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


def into_level1(term, cut_tap):
    """From the menu: starts level 1, cuts its story with a Ctrl+Z held for
    `cut_tap` seconds, and passes the prompt after it."""
    term.tap("1")
    term.wait_for(LEVEL1_LINE)
    term.tap("4")
    term.wait_for(STORY1_START, 10.0)
    term.tap("ctrl+z", cut_tap)
    # A press still down when the prompt comes may pass it too.
    if term.wait_for_any([STORY_PROMPT, DOOR_HINT]) == STORY_PROMPT:
        assert STORY1_END not in term.text(), "the story ran to its end:\n" + term.text()
        term.tap("x")
        term.wait_for(DOOR_HINT)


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
