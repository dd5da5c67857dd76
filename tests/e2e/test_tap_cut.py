"""In a terminal that reports key releases (the harness plays one), a Ctrl+Z
tapped so quickly that its press and release arrive between two looks of the
story printer still cuts the story: once while the story is typed, once
during the level's three-second title, where the story stops after its
first step. Either way the story's prompt then waits for a key of its own:
the tap that cut the story is spent."""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from kitty_pty import CTRL, LEFT_CTRL, KittyPty, key
from test_kitty import DOOR_HINT, LEVEL_SELECT, LEVEL_STARTS, STORY_PROMPT, log_in, tap, wait_until

STORY_START = "你重重摔落在地上".encode()
STORY_END = "殊不知".encode()
# Ctrl down, Z down and up, Ctrl up: all in one write, well within 60 ms.
CTRL_Z_TAP = (key(LEFT_CTRL, CTRL, 1) + key(ord("z"), CTRL, 1) + key(ord("z"), CTRL, 3) +
              key(LEFT_CTRL, 1, 3))


def text_of(output):
    """The output without its escape sequences (each step of the story comes
    in synchronized-output marks of its own)."""
    return re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", bytes(output))


def wait_for_text(term, text, timeout):
    wait_until(term, lambda: text in text_of(term.output), "never saw %r" % text, timeout)


def to_the_title(term):
    log_in(term)
    tap(term, "1")
    term.wait_for(LEVEL_SELECT)
    tap(term, "4")
    term.wait_for(LEVEL_STARTS)
    return len(term.output)


def prompt_waits(term):
    """The prompt after a cut story waits, and a key then starts the level."""
    while term.pump(0.3):
        pass
    assert DOOR_HINT not in text_of(term.output), "the tap that cut the story also ended its prompt"
    tap(term, "x")
    wait_for_text(term, DOOR_HINT, 5.0)


def tapped_during_the_story(binary):
    with KittyPty(binary) as term:
        to_the_title(term)
        wait_for_text(term, STORY_START, 10.0)
        term.send(CTRL_Z_TAP)
        term.wait_for(STORY_PROMPT)
        assert STORY_END not in text_of(term.output), "the tap did not cut the story"
        prompt_waits(term)


def tapped_during_the_title(binary):
    with KittyPty(binary) as term:
        title_at = to_the_title(term)
        term.send(CTRL_Z_TAP)
        term.wait_for(STORY_PROMPT, timeout=10.0)
        story = text_of(term.output[title_at:])
        assert STORY_START[:3] in story, "the story never began"
        assert STORY_START[:6] not in story, "the story went on past its first step"
        prompt_waits(term)


def main(binary):
    tapped_during_the_story(binary)
    tapped_during_the_title(binary)
    print("Ctrl+Z tapped between two looks: ok")


if __name__ == "__main__":
    main(sys.argv[1])
