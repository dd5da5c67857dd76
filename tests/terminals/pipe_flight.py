"""Level 8 flown in a real terminal: the frames read from the `script` log
as they come, W's edges sent at their moment with a person's timing noise,
a pilot that plans over the pipe and the rule and reacts no sooner than a
person can, recorded presses played back, and a check of each tick against
the rule for the keys as they were sent (see pipe_plan for the ticks and
the rules)."""

import random
import re
import time

from flows import CHARACTERS_HINT
from pipe_plan import EXACT, RISE, ROWS, START_COLUMN, TICK, Plan, step
from xtest import FakeKeyboard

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

    def __init__(self, rule, taps_apart=False):
        self.rule = rule
        self.plan = Plan(rule, taps_apart)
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
    """Plays recorded W edges, (seconds after the flight's first look,
    down), with the hand's noise, keeping to the beat the frames show: each
    edge is timed from the looks as the frames before it tell them. (How
    soon the first look follows the key that starts the flight varies with
    the terminal and the load.)"""

    AHEAD = 0.1  # an edge is timed when a frame comes this long before it

    def __init__(self, edges):
        self.edges = edges
        self.timed = 0

    def __call__(self, flight, frame):
        if frame.mileage < 1:
            return
        while (self.timed < len(self.edges) and
               flight.tick_time(0) + self.edges[self.timed][0] < frame.seen + self.AHEAD):
            at, down = self.edges[self.timed]
            flight.hand.schedule(flight.tick_time(0) + at, down)
            self.timed += 1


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
