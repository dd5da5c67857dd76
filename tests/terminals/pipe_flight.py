"""Level 8 flown by a player in a real terminal: the pipe as a player who has
flown it knows it, the rule of W on each kind of terminal, key edges sent at
their moment with a person's timing noise, and a pilot that plans over the
pipe and the rule and reacts no sooner than a person can.

The game ticks every 50 ms: at each tick it looks whether W counts, moves
the player two rows up (it does) or one down (it does not) and one column
on, and writes the frame of the next tick right after its look. So the
frame of mileage m shows the row before look m, and what a key does
between look k-1 and look k shows in the frame of mileage k+1.

The rules, as the hint line and the keys tell them to a player:
- exact keys (kitty): W held at a look lifts; a tap between two looks
  lifts once;
- characters only (xterm without the X server's state): each W typed lifts
  for one look; a W held types again only once the keyboard's auto-repeat
  starts (500 ms here)."""

import ctypes.util
import random
import re
import time

from flows import CHAPTER1_PASSED, CHARACTERS_HINT, INTRO8_START
from real_terminal import (DISPLAYS, RealTerminal, XServer, log_in, need, python_with_pyte,
                           skip)
from xtest import FakeKeyboard

TICK = 0.050
START_ROW = 6
START_COLUMN = 2
EXIT_COLUMN = 294
ROWS = 15
RISE, FALL = -2, 1

# The walls of the pipe in normal play: (first column, last column, first
# row, last row). The ceiling and the floor are rows 0 and 14.
WALLS = [
    (77, 77, 1, 7), (88, 89, 1, 4), (88, 89, 11, 13), (94, 95, 8, 10), (99, 101, 1, 3),
    (124, 125, 11, 13), (126, 126, 1, 3), (126, 126, 11, 13), (127, 128, 1, 3),
    (133, 133, 13, 13), (134, 134, 11, 13), (135, 135, 1, 2), (135, 135, 13, 13),
    (136, 136, 1, 3), (138, 138, 1, 2),
    (171, 175, 7, 7), (201, 206, 7, 7), (223, 228, 7, 7), (243, 248, 7, 7),
    # the column after the quiz as the player meets it, opened in its middle
    (278, 278, 1, 3), (280, 280, 1, 3), (279, 279, 1, 3), (279, 279, 8, 8), (279, 279, 10, 12),
]
# The half of each gate that answers right in normal play (the other half
# ends the flight): gate 1 upper, then lower twice, then upper.
UPPER, LOWER = range(1, 7), range(8, 14)
GATES = {175: UPPER, 206: LOWER, 228: LOWER, 248: UPPER}


def blocked(column, row):
    if row <= 0 or row >= ROWS - 1:
        return True
    if column in GATES:
        return row not in GATES[column]
    return any(c1 <= column <= c2 and r1 <= row <= r2 for c1, c2, r1, r2 in WALLS)


def clearance(column, row):
    """Rows to the nearest wall above or below in the same column."""
    distance = 1
    while not blocked(column, row - distance) and not blocked(column, row + distance):
        distance += 1
    return distance


def step(row, lift):
    return row + (RISE if lift else FALL)


# --- the plan -------------------------------------------------------------

EXACT = "exact"            # kitty: W held at a look lifts
CHARACTERS = "characters"  # xterm, X state off: each W typed lifts one look


class Plan:
    """The best way from each place of the pipe to the exit: the lifts to
    make, keeping away from the walls where the pipe allows, making few key
    edges, and keeping clear of places where one lift gone wrong (a key
    edge that the noise moved past a look) could no longer be flown out of
    in the ticks before a correction can reach the keys."""

    MARGIN_COST = {1: 20.0, 2: 8.0, 3: 3.0}
    EDGE_COST = 0.3
    FRAGILE_COST = 40.0
    CORRECTION = 4  # looks from a frame to the first its keys can reach

    def __init__(self, rule):
        self.rule = rule
        inf = float("inf")
        # best[column][row][lifted before] = (cost, lift)
        self.best = [[[(inf, False)] * 2 for _ in range(ROWS)] for _ in range(EXIT_COLUMN + 1)]
        for row in range(1, ROWS - 1):
            self.best[EXIT_COLUMN][row] = [(0.0, False), (0.0, False)]
        for column in range(EXIT_COLUMN - 1, START_COLUMN - 1, -1):
            for row in range(1, ROWS - 1):
                if blocked(column, row):
                    continue
                here = self.MARGIN_COST.get(clearance(column, row), 0.0)
                for before in (0, 1):
                    choices = []
                    for lift in (False, True):
                        after = step(row, lift)
                        if not 0 < after < ROWS - 1:
                            continue
                        cost = self.best[column + 1][after][int(lift)][0] + here
                        if self.edge_at(before, lift):
                            if lift:
                                cost += self.EDGE_COST
                            if not self.survives(column + 1, step(row, not lift), after, lift):
                                cost += self.FRAGILE_COST
                        choices.append((cost, lift))
                    if choices:
                        self.best[column][row][before] = min(choices)

    def edge_at(self, before, lift):
        """Whether a key edge comes just before this look: only there can
        the noise make the look go wrong. On characters each lift is a tap
        of its own."""
        if self.rule == EXACT:
            return lift != before
        return lift

    def survives(self, column, wrong_row, row, lifted):
        """Whether the player, put at `wrong_row` instead of `row`, still
        flies free while the lifts planned from `row` go on until a
        correction comes, and can reach the exit from there."""
        for _ in range(self.CORRECTION):
            if column >= EXIT_COLUMN:
                return 0 < wrong_row < ROWS - 1
            if blocked(column, wrong_row) or blocked(column, row):
                return False
            cost, lift = self.best[column][row][int(lifted)]
            if cost == float("inf"):
                return False
            row, wrong_row, lifted = step(row, lift), step(wrong_row, lift), lift
            column += 1
        if column >= EXIT_COLUMN:
            return 0 < wrong_row < ROWS - 1
        return 0 < wrong_row < ROWS - 1 and min(self.best[column][wrong_row])[0] < float("inf")

    def lift(self, column, row, lifted_before):
        if column >= EXIT_COLUMN or not 0 < row < ROWS - 1:
            return False
        return self.best[column][row][int(lifted_before)][1]


# --- the frames in the log ------------------------------------------------

ESCAPE = re.compile(rb"\x1b\[[0-9;?<>=]*[A-Za-z~]")
FRAME_END = b"\x1b[?2026l"
MILEAGE = re.compile("累计里程:(\\d+)".encode())
PLAYER = "我".encode()
ENDINGS = {"crashed": "你一头撞在了墙壁上", "wrong answer": "你对自己的计算能力很有信心",
           "exit": "你终于看到了管道的尽头"}


class Frame:
    def __init__(self, seen, mileage, row, hint):
        self.seen = seen        # when the reader found it whole in the log
        self.mileage = mileage
        self.row = row          # the player's row in the pipe, None when not shown
        self.hint = hint        # it says W comes as characters only


def parse_frame(data, seen):
    lines = ESCAPE.sub(b"", data).split(b"\r\n")
    for index, line in enumerate(lines):
        found = MILEAGE.search(line)
        if found:
            rows = [r for r, text in enumerate(lines[index + 1:index + 1 + ROWS]) if PLAYER in text]
            return Frame(seen, int(found.group(1)), rows[0] if rows else None,
                         CHARACTERS_HINT.encode() in data)
    return None


class FrameReader:
    """The frames the game writes to the `script` log, as they come."""

    def __init__(self, log_path, offset):
        self.file = open(log_path, "rb")
        self.file.seek(offset)
        self.pending = b""
        self.read_to = offset      # log offset of the end of `pending`
        self.last_frame = offset   # log offset where the last frame found begins

    def poll(self):
        more = self.file.read()
        self.pending += more
        self.read_to += len(more)
        found = []
        while True:
            end = self.pending.find(FRAME_END)
            if end < 0:
                return found
            frame = parse_frame(self.pending[:end], time.perf_counter())
            if frame:
                self.last_frame = self.read_to - len(self.pending)
                found.append(frame)
            self.pending = self.pending[end + len(FRAME_END):]

    def close(self):
        self.file.close()


# --- key edges ------------------------------------------------------------

class Hand:
    """Sends the edges of W at their times, each moved by a random amount of
    up to `noise` seconds either way. Edges are asked for in the order they
    are meant to come, pressing and letting go by turns; a finger cannot let
    go of a key before it has pressed it, nor press it again before it has
    let go, so each edge comes at least 2 ms after the one before."""

    GAP = 0.002

    def __init__(self, keyboard, noise, seed):
        self.keyboard = keyboard
        self.noise = noise
        self.random = random.Random(seed)
        self.queue = []   # (time, down), in order
        self.last = 0.0   # when the last edge asked for will go out
        self.down = False
        self.sent = []    # (time, down) of the edges sent

    def schedule(self, at, down, earliest=0.0):
        """An edge meant for `at`, never before `earliest` (the reaction)."""
        moved = at + self.random.uniform(-self.noise, self.noise)
        self.last = max(moved, earliest, self.last + self.GAP)
        self.queue.append((self.last, down))

    def due(self):
        return self.queue[0][0] if self.queue else None

    def send_due(self, now):
        while self.queue and self.queue[0][0] <= now:
            _, down = self.queue.pop(0)
            self.keyboard.edge("w", down)
            self.down = down
            self.sent.append((time.perf_counter(), down))

    def let_go(self):
        self.queue = []
        if self.down:
            self.keyboard.edge("w", False)
            self.down = False


# --- a flight -------------------------------------------------------------

START_DELAY = 0.4   # from the first frame to the key that starts the flight
QUIET_END = 0.6     # no frame for this long: the flight is over


class Flight:
    """One flight from level 8's first frame, which must be in the log from
    `offset` on. `steer(flight, frame)` is called with each frame seen and
    schedules edges on `flight.hand`; `flight.tick_time(k)` is the estimated
    time of look k."""

    def __init__(self, term, offset, noise, seed, steer):
        self.term = term
        self.reader = FrameReader(term.log, offset)
        self.keyboard = FakeKeyboard(term.x.display)
        self.hand = Hand(self.keyboard, noise, seed)
        self.steer = steer
        self.frames = []
        self.started = None
        self.origin = None  # the estimated time of look 0

    def tick_time(self, k):
        return self.origin + k * TICK

    def _learn_origin(self, frame):
        # A frame comes a little after its tick's look, never before it:
        # the earliest of the recent frames tells the ticks' phase best.
        recent = [f.seen - f.mileage * TICK for f in self.frames[-20:] if f.mileage > 0]
        if recent:
            self.origin = min(recent)

    def fly(self, timeout=40.0):
        deadline = time.monotonic() + timeout
        first = None
        while first is None:
            for frame in self.reader.poll():
                first = first or frame
            if time.monotonic() > deadline:
                raise AssertionError("level 8's first frame never came")
            time.sleep(0.005)
        self.frames.append(first)
        go = first.seen + START_DELAY
        while time.perf_counter() < go:
            time.sleep(0.001)
        self.keyboard.edge("x", True)
        self.keyboard.edge("x", False)
        self.started = time.perf_counter()
        self.origin = self.started
        self.steer(self, first)
        last_seen = time.perf_counter()
        try:
            while True:
                now = time.perf_counter()
                self.hand.send_due(now)
                for frame in self.reader.poll():
                    self.frames.append(frame)
                    self._learn_origin(frame)
                    self.steer(self, frame)
                    last_seen = frame.seen
                now = time.perf_counter()
                if now - last_seen > QUIET_END:
                    break
                if time.monotonic() > deadline:
                    raise AssertionError("the flight went on past %g s" % timeout)
                due = self.hand.due()
                pause = 0.001 if due is None else min(0.001, max(0.0, due - now))
                if pause:
                    time.sleep(pause)
        finally:
            self.hand.let_go()
        self.reader.close()
        self.keyboard.close()
        self.term.skip_to(self.reader.last_frame)
        return self.outcome()

    def outcome(self):
        shown = self.term.wait_for_any(list(ENDINGS.values()), 15.0)
        return next(name for name, text in ENDINGS.items() if text == shown)

    def rows(self):
        """{mileage: row} of the frames flown (the first frame's is 0)."""
        return {f.mileage: f.row for f in self.frames}


# --- the rule, checked against the keys as they were sent -----------------

# An edge sent this close to a look may reach the game on either side of
# it (the terminal passes it on within a millisecond or two, and the look
# is known from when its frame came): such a tick tells nothing.
AMBIGUOUS = 0.004
REPEAT_DELAY = 0.5  # the keyboard's, as the X server is set


def rule_lifts(rule, edges, look_before, look):
    """Whether the rule lifts at a look, from the W edges sent, (time, down)
    in order; None when an edge lies too close to one of the two looks."""
    if any(abs(at - t) < AMBIGUOUS for at, _ in edges for t in (look_before, look)):
        return None
    pressed = any(down and look_before < at <= look for at, down in edges)
    before = [(at, down) for at, down in edges if at <= look]
    held = bool(before) and before[-1][1]
    if held and look - before[-1][0] >= REPEAT_DELAY - 0.05:
        return None  # the keyboard repeats W: not what the proofs press
    return pressed or (rule == EXACT and held)


def off_rule(flight, rule):
    """The ticks where the game did not lift as the rule says for the keys
    as sent: [(mileage, lifted, rule's answer)], and how many ticks could be
    told."""
    rows = flight.rows()
    edges = flight.hand.sent
    seen = {f.mileage: f.seen for f in flight.frames if f.mileage > 0}

    def look(k):
        # A frame comes just after its look: the earliest of the frames
        # around it, brought back along the 50 ms grid.
        near = [seen[j] - (j - k) * TICK for j in range(k - 10, k + 11) if j in seen]
        return min(near)

    wrong, told = [], 0
    for k in sorted(rows):
        if k < 2 or k + 1 not in rows or rows[k] is None or rows[k + 1] is None:
            continue
        expected = rule_lifts(rule, edges, look(k - 1), look(k))
        if expected is None:
            continue
        told += 1
        lifted = rows[k + 1] - rows[k] == RISE
        if lifted != expected:
            wrong.append((k, lifted, expected))
    return wrong, told


# --- the pilot ------------------------------------------------------------

REACTION = 0.150
TAP_HOLD = 0.020   # how long a tap holds W down on characters


class Pilot:
    """Plans over the pipe and the rule; on each frame it decides the lift
    of the earliest look its keys can still reach REACTION after seeing the
    frame, aiming each edge at the middle between two looks."""

    def __init__(self, rule):
        self.rule = rule
        self.plan = Plan(rule)
        self.lifts = {}  # look -> lift decided

    def edge_time(self, flight, k):
        return flight.tick_time(k) - TICK / 2

    def first_reachable(self, flight, frame):
        k = frame.mileage + 1
        while self.edge_time(flight, k) < frame.seen + REACTION:
            k += 1
        return k

    def __call__(self, flight, frame):
        if frame.row is None:
            return
        if not self.lifts:
            # Before the start, from the first frame: the looks up to the
            # first a frame of the flight can reach are planned at once.
            # Look 0 comes with the key that starts the flight: no lift.
            self.lifts[0] = False
            horizon = int((START_DELAY + REACTION) / TICK) + 4
            row = step(frame.row, False)
            for k in range(1, horizon):
                self.decide(flight, k, START_COLUMN + k, row, frame.seen)
                row = step(row, self.lifts[k])
            return
        k = self.first_reachable(flight, frame)
        # Looks a late frame skipped are decided now too, on the same view.
        for j in range(max(self.lifts) + 1, k + 1):
            row = frame.row
            for i in range(frame.mileage, j):
                row = step(row, self.lifts.get(i, False))
            self.decide(flight, j, START_COLUMN + j, row, frame.seen)

    def decide(self, flight, k, column, row, seen):
        lift = self.plan.lift(column, row, self.lifts.get(k - 1, False))
        self.lifts[k] = lift
        earliest = seen + REACTION
        at = self.edge_time(flight, k)
        before = self.lifts.get(k - 1, False)
        if self.rule == EXACT:
            if lift != before:
                flight.hand.schedule(at, lift, earliest)
        elif lift:
            flight.hand.schedule(at, True, earliest)
            flight.hand.schedule(at + TAP_HOLD, False, earliest)


class Replay:
    """Plays recorded W edges, (seconds after the key that starts the
    flight, down), with the hand's noise; reads nothing."""

    def __init__(self, edges):
        self.edges = edges

    def __call__(self, flight, frame):
        if frame.mileage == 0 and len(flight.frames) == 1:
            for at, down in self.edges:
                flight.hand.schedule(flight.started + at, down)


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
# seconds after the key that starts the flight: mostly taps, and five holds
# over two looks (three), which exact keys lift twice and characters once. On both
# kinds of terminal the flight stays in the pipe for 60 ticks, then falls.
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

    def pilot(self, rule, seed):
        """The pilot's flight: its outcome, the flight and the lifts the
        pilot decided."""
        pilot = Pilot(rule)
        outcome, flight = self.fly(pilot, NOISE, seed)
        return outcome, flight, pilot.lifts


def last_ticks(flight, lifts, count=12):
    """The last ticks flown: mileage, row, lift planned for its look, and
    the W edges sent before that look (ms before it, + press, - release)."""
    lines = []
    for frame in flight.frames[-count:]:
        look = flight.tick_time(frame.mileage)
        edges = ["%s%.0f" % ("+" if down else "-", (look - at) * 1000)
                 for at, down in flight.hand.sent if 0 <= look - at < TICK]
        lines.append("%4d row %-4s %s %s" % (frame.mileage, frame.row,
                                            "W" if lifts.get(frame.mileage) else ".",
                                            " ".join(edges)))
    return "\n".join(lines)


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
