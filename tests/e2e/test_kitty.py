"""The game in a terminal that speaks the keyboard protocol with releases
(the harness plays that terminal): the protocol is on for key screens, off
while the save code is typed and at the end; a modifier alone ends no key
wait; keys held together act together, and keys pressed 20 ms apart too (in
level 1, unless the chord window is set to 0). And in a terminal that does
not speak it: no flags are pushed, plain bytes work."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
import texts
from kitty_pty import CTRL, LEFT_CTRL, KittyPty, key, place_on_screen

FRESH_CODE = texts.FRESH_CODE.encode()
MENU = texts.MENU.encode()
ACHIEVEMENTS = texts.ACHIEVEMENTS.encode()
SETTINGS = texts.SETTINGS.encode()
ALL_KEYS_AS_EVENTS = 1 | 2 | 8
LEVEL_SELECT = texts.LEVEL_SELECT.encode()
LEVEL_STARTS = texts.TITLE_WAIT.encode()
STORY_PROMPT = texts.STORY_PROMPT.encode()
DOOR_HINT = texts.DOOR_HINT.encode()
PLAYER = texts.PLAYER


def wait_until(term, condition, what, timeout=5.0):
    deadline = time.monotonic() + timeout
    while not condition():
        assert time.monotonic() < deadline, what
        term.pump(0.02)


def log_in(term):
    term.wait_for(FRESH_CODE)
    wait_until(term, lambda: term.flags == [], "flags still on while the code is typed")
    term.send(FRESH_CODE + b"\n")
    term.wait_for(texts.NETWORK_QUESTION)
    term.send(b"0\n")
    term.wait_for(MENU)


def check_protocol(binary):
    with KittyPty(binary) as term:
        log_in(term)
        assert b"\x1b[>11u" in term.output, "the flags were never pushed"
        wait_until(term, lambda: term.flags == [ALL_KEYS_AS_EVENTS],
                   "flags not pushed again for the menu: %r" % term.flags)

        # Ctrl alone, pressed and released: the menu's wait goes on.
        frames = term.frames()
        term.send(key(LEFT_CTRL, CTRL, 1) + key(LEFT_CTRL, 1, 3))
        deadline = time.monotonic() + 0.3
        while time.monotonic() < deadline:
            term.pump(0.05)
        assert term.frames() == frames, "a modifier alone ended the key wait"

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


def tap(term, letter):
    term.send(key(ord(letter)) + key(ord(letter), 1, 3))


def settle(term, quiet=0.15):
    while term.pump(quiet):
        pass


def enter_level1(term):
    log_in(term)
    tap(term, "1")
    term.wait_for(LEVEL_SELECT)
    tap(term, "4")
    term.wait_for(LEVEL_STARTS)
    frames = term.frames()
    wait_until(term, lambda: term.frames() > frames, "the intro story never began", 10.0)
    # Ctrl+Z cuts the story short; its press may also end the prompt's wait.
    term.send(key(LEFT_CTRL, CTRL, 1) + key(ord("z"), CTRL, 1))
    term.wait_for(STORY_PROMPT)
    term.send(key(ord("z"), CTRL, 3) + key(LEFT_CTRL, 1, 3))
    settle(term)
    if DOOR_HINT not in term.output:
        tap(term, "x")
        term.wait_for(DOOR_HINT)
    settle(term)


def chord_in_level1(binary, env=None):
    """From (1, 1) six taps of D go to (1, 7); then D and S pressed 20 ms
    apart. Returns the player's move on screen (rows, columns) and the turns
    the chord took."""
    with KittyPty(binary, env=env) as term:
        enter_level1(term)
        for _ in range(6):
            frames = term.frames()
            tap(term, "d")
            wait_until(term, lambda: term.frames() > frames, "a tap of D drew no turn")
        settle(term)
        before = place_on_screen(term.last_frame(), PLAYER)
        frames = term.frames()
        term.send(key(ord("d")))
        time.sleep(0.020)
        term.send(key(ord("s")))
        wait_until(term, lambda: term.frames() > frames, "the chord drew no turn")
        settle(term, 0.3)
        term.send(key(ord("d"), 1, 3) + key(ord("s"), 1, 3))
        settle(term, 0.3)
        after = place_on_screen(term.last_frame(), PLAYER)
        turns = term.frames() - frames
        term.send(key(ord("c"), CTRL, 1))
        assert term.wait_exit() == 130, term.status
    return (after[0] - before[0], after[1] - before[1]), turns


def check_keys_pressed_apart_act_together(binary):
    move, turns = chord_in_level1(binary)
    assert (move, turns) == ((1, 2), 1), "D and S 20 ms apart: moved %r in %d turns" % (move, turns)
    # Without the window the same presses take a turn each.
    move, turns = chord_in_level1(binary, env={"KINGFISHER_CHORD_MS": "0"})
    assert (move, turns) == ((1, 2), 2), "window off: moved %r in %d turns" % (move, turns)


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
    check_keys_pressed_apart_act_together(binary)
    check_terminal_without_protocol(binary)
    print("keyboard protocol: ok")


if __name__ == "__main__":
    main(sys.argv[1])
