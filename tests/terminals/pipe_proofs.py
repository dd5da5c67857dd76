"""What the level 8 proofs fly in real terminals, in one session a terminal:
recorded W presses played back with and without timing noise, and the
pilot's flights; the smoke tests' main (bench/pilot.py counts how often
over more flights)."""

import ctypes.util
import time

from flows import CHAPTER1_PASSED, INTRO8_START
from pipe_flight import Flight, Pilot, Replay, last_ticks, off_rule
from pipe_plan import CHARACTERS, EXACT
from real_terminal import (DISPLAYS, RealTerminal, XServer, log_in, need, python_with_pyte,
                           skip)

# --- into the level and back ----------------------------------------------

MAIN_MENU = "请选择想要游玩的章节"
LEVEL8 = "第八关:计算小能手"


def open_level8(term, logged_in):
    """To level 8's intro cut short: from the login (chapter 1 passed) when
    not `logged_in`, else from chapter 2's list, where a flight's end
    returns. The log offset from which the first frame is to come."""
    if not logged_in:
        log_in(term, CHAPTER1_PASSED)
    # A win goes back to the main menu, any other end to chapter 2's list.
    if term.wait_for_any([MAIN_MENU, LEVEL8], 10.0) == MAIN_MENU:
        term.tap("2")
        term.wait_for(LEVEL8)
    term.tap("4")
    term.wait_for(INTRO8_START, 10.0)
    offset = len(term.output())
    term.tap("ctrl+z", 0.05)
    return offset


def leave_end_screen(term):
    """From a flight's end screen to the screen it goes back to."""
    term.wait_for_any(["按任意键返回首页", "更多内容敬请期待"], 30.0)
    term.tap("x")


# --- what the proofs fly ---------------------------------------------------

NOISE = 0.025

# W pressed and let go as a player keeping to the pipe's beat would, in
# seconds after the flight's first look, each edge midway between two
# looks: mostly 30 ms taps, and three holds of 100 ms over two looks, which
# exact keys lift twice and characters once. On both kinds of terminal the
# flight stays in the pipe for more than 60 ticks, then falls.
RECORDED = [
    (0.175, 0.275), (0.425, 0.455), (0.625, 0.655), (0.725, 0.755), (0.875, 0.975),
    (1.025, 1.055), (1.125, 1.155), (1.275, 1.305), (1.475, 1.505), (1.675, 1.705),
    (1.825, 1.855), (1.925, 1.955), (2.075, 2.105), (2.175, 2.205), (2.325, 2.425),
    (2.575, 2.605), (2.675, 2.705), (2.825, 2.855),
]


def recorded_edges():
    return [edge for press, release in RECORDED for edge in ((press, True), (release, False))]


def close_enough(flown, reference):
    """The same ticks flown, each within one row of the reference's; None
    when so, else the first mileage that differs."""
    for mileage in sorted(set(flown) | set(reference)):
        a, b = flown.get(mileage), reference.get(mileage)
        if a is None or b is None:
            if a != b:
                return mileage
        elif abs(a - b) > 1:
            return mileage
    return None


class Session:
    """Flights one after another in one terminal, each from chapter 2's list."""

    def __init__(self, term):
        self.term = term
        self.logged_in = False

    def fly(self, steer, noise, seed):
        offset = open_level8(self.term, self.logged_in)
        self.logged_in = True
        flight = Flight(self.term, offset, noise, seed, steer)
        outcome = flight.fly()
        leave_end_screen(self.term)
        return outcome, flight

    def replay(self, noise, seed):
        """The recorded presses flown: the flight."""
        return self.fly(Replay(recorded_edges()), noise, seed)[1]

    def pilot(self, rule, seed, taps_apart=False):
        """The pilot's flight: its outcome, the flight and the lifts the
        pilot decided."""
        pilot = Pilot(rule, taps_apart)
        outcome, flight = self.fly(pilot, NOISE, seed)
        return outcome, flight, pilot.lifts


# The terminals of the proofs: the kind, what the game's environment adds,
# and the rule the pilot flies by.
TERMINALS = {
    "kitty": ("kitty", {}, EXACT),
    "xterm": ("xterm", {"KINGFISHER_NO_X11_KEYS": "1"}, CHARACTERS),
}
GAME_ENV = {"KINGFISHER_FULL_FRAMES": "1"}
REPEAT = (500, 30)  # the keyboard's auto-repeat: delay in ms, rate in Hz


def smoke(name, binary, seed):
    """In one terminal: the first frame's hint line where W comes as
    characters, and only there; the recorded presses flown as the rule says,
    with no noise and with it, and the pilot reaching the exit (a second flight
    where the first crashed: the noise crashes one in a few). Returns what
    it saw, as lines."""
    kind, env, rule = TERMINALS[name]
    seen = []
    with XServer(displays=DISPLAYS, repeat=REPEAT) as x:
        with RealTerminal(x, kind, binary, env=dict(GAME_ENV, **env)) as term:
            session = Session(term)
            reference = session.replay(0.0, 0)
            says = reference.frames[0].hint
            assert says == (rule == CHARACTERS), "the first frame's hint: %r" % says
            wrong, told = off_rule(reference, rule)
            assert not wrong and told >= 60, "no noise: off the rule at %r of %d" % (wrong, told)
            noisy = session.replay(NOISE, seed)
            wrong, told = off_rule(noisy, rule)
            assert not wrong, "noise: off the rule at %r of %d ticks" % (wrong, told)
            differs = close_enough(noisy.rows(), reference.rows())
            seen.append("replay with noise (seed %d): %s" % (
                seed, "same flight" if differs is None else "differs at mileage %d" % differs))
            for attempt in (seed, seed + 1000):
                outcome, flight, lifts = session.pilot(rule, attempt)
                wrong, told = off_rule(flight, rule)
                assert not wrong, "pilot: off the rule at %r of %d ticks" % (wrong, told)
                seen.append("pilot (seed %d): %s at mileage %d" % (attempt, outcome,
                                                                   max(flight.rows())))
                if outcome == "exit":
                    return seen
                seen.append(last_ticks(flight, lifts))
    raise AssertionError("the pilot crashed twice:\n" + "\n".join(seen))


def smoke_test(name, binary):
    """A real-terminal test's main: skips where a program is missing."""
    python_with_pyte()
    need(TERMINALS[name][0], "xset")
    if ctypes.util.find_library("Xtst") is None:
        skip("libXtst is missing (Debian: libxtst6)")
    for line in smoke(name, binary, int(time.time()) % 10000):
        print(line)
    print("%s flight: ok" % name)
