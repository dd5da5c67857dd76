"""Performance figures of the real binary in a pseudo-terminal, printed as a
table: key press to frame written (for a key tapped and a key held, where
the terminal reports releases; for a byte where it does not), writes per frame, CPU while waiting for a
key, start-up time to the login screen, peak memory, and the story printer's
pace over 200 bytes (with the small driver built beside the game).

    python3 bench/bench.py build/kingfisher

It also plays one step in each level of the table below, once with frames
sent as differences and once whole (KF_FULL_FRAMES=1), and compares the
bytes of that turn and the screens both leave (through pyte, a terminal
screen in Python; Debian: python3-pyte).

The harness plays the terminal (tests/harness/kitty_pty.py). Writes per frame
need strace; without it that figure is "n/a". The run ends with status 1
when a turn sent as a difference misses its bar or leaves another screen."""

import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "harness"))
import driver  # noqa: E402
import texts  # noqa: E402
from kitty_pty import KittyPty, key  # noqa: E402
from pipe_pilot import Pilot, open_level8  # noqa: E402
from test_waiting_input import flooded_peaks_kib  # noqa: E402

FRESH_CODE = texts.FRESH_CODE.encode()
SCREEN = (120, 40)
TITLE_END = texts.TITLE_END.encode()
DIFFERENCE_BAR = 0.15

# Levels to take one step in: the save code that opens the level, its key in
# chapter 1's list, and a first step that moves the player. A level built
# later adds its row.
STEP_LEVELS = [
    (1, b"A0000", b"4", b"s"),
    (2, b"Ba000", b"5", b"s"),
    (3, b"Cb000", b"6", b"s"),
    (7, b"Gf010", b"0", b"s"),  # the largest frame: 25 x 30 cells and the header
]
LOGIN = texts.LOGIN.encode()
MENU = texts.MENU.encode()
FRAME_END = b"\x1b[?2026l"
PRESSES = 200
HELD_PRESSES = 100
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")


def chord_window_ms():
    """The game's chord window, as its source sets it."""
    with open(os.path.join(SOURCE, "keys", "press_queue.h"), encoding="utf-8") as f:
        return int(re.search(r"constexpr Millis chord_window\{(\d+)\}", f.read()).group(1))
STORY_BYTES = 200
STORY_STEP = 0.030
TICKS = 200
TICK = 0.050


def log_in(term, code=FRESH_CODE):
    driver.log_in(term, code.decode(), first_timeout=5.0)
    settle(term)


def settle(term, quiet=0.2):
    """Reads until the game has written nothing for a while."""
    while term.pump(quiet):
        pass


# A key the menu does not know: it only draws itself again.
KEY = ord("x")


def key_to_frame(term, presses, held=False):
    """Seconds from each key press sent to the end of the frame it caused. A
    tapped key is pressed and released at once, which ends the chord window;
    a held key is released only after its frame, so its wait runs the whole
    window."""
    times = []
    for _ in range(presses):
        seen = len(term.output)
        sent = time.perf_counter()
        if not term.speaks_protocol:
            term.send(b"x")
        elif held:
            term.send(key(KEY))
        else:
            term.send(key(KEY) + key(KEY, 1, 3))
        # The harness spins rather than sleeps, so that its own waking up
        # is not counted against the game.
        while FRAME_END not in term.output[seen:]:
            term.pump(0.0)
        times.append(time.perf_counter() - sent)
        if held:
            term.send(key(KEY, 1, 3))
    return times


def cpu_seconds(pid):
    with open("/proc/%d/schedstat" % pid) as f:
        return int(f.read().split()[0]) / 1e9


def peak_memory_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def run_game(binary, speaks_protocol):
    figures = {}
    started = time.perf_counter()
    with KittyPty(binary, speaks_protocol=speaks_protocol) as term:
        while LOGIN not in term.output:
            term.pump(0.001)
        figures["startup"] = time.perf_counter() - started
        log_in(term)
        figures["key_to_frame"] = statistics.median(key_to_frame(term, PRESSES))
        if speaks_protocol:
            figures["held_to_frame"] = statistics.median(key_to_frame(term, HELD_PRESSES, True))
        pid = term.process.pid
        before = cpu_seconds(pid)
        time.sleep(1.0)
        figures["cpu_waiting"] = cpu_seconds(pid) - before
        figures["peak_kib"] = peak_memory_kib(pid)
    return figures


# xterm's answer to the device attributes: twelve fields.
XTERM_ATTRIBUTES = b"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"


def startup_like_xterm(binary):
    """Seconds from the start to the login, against a terminal that answers
    the device attributes as xterm does."""
    started = time.perf_counter()
    with KittyPty(binary, speaks_protocol=False, attributes=XTERM_ATTRIBUTES) as term:
        while LOGIN not in term.output:
            term.pump(0.001)
        return time.perf_counter() - started


def chord_turns(binary, speaks_protocol):
    """Turns (menu frames) made by two keys the menu does not know, pressed
    0, 20, 40 and 80 ms apart and held 100 ms."""
    turns = []
    with KittyPty(binary, speaks_protocol=speaks_protocol) as term:
        log_in(term)
        for apart in (0.0, 0.020, 0.040, 0.080):
            before = term.frames()
            term.send(key(ord("x")) if speaks_protocol else b"x")
            time.sleep(apart)
            term.send(key(ord("y")) if speaks_protocol else b"y")
            time.sleep(0.1)
            if speaks_protocol:
                term.send(key(ord("x"), 1, 3) + key(ord("y"), 1, 3))
            settle(term, 0.3)
            turns.append(term.frames() - before)
    return turns


def writes_per_frame(binary):
    """Writes to the terminal between one key read and the next, by strace."""
    strace = shutil.which("strace")
    if not strace:
        return None
    trace = os.path.join(tempfile.mkdtemp(prefix="kf-bench-"), "trace")
    command = [strace, "-f", "-e", "trace=read,write", "-o", trace, os.path.abspath(binary)]
    with KittyPty(command[0], speaks_protocol=False, argv=command) as term:
        log_in(term)
        key_to_frame(term, 50)
        term.send(b"\x03")  # Ctrl+C
        term.wait_exit()
    counts = []
    counting = None
    with open(trace) as f:
        for line in f:
            if re.search(r"read\(0, ", line):
                if counting is not None:
                    counts.append(counting)
                counting = 0 if re.search(r'read\(0, "x"', line) else None
            elif counting is not None and re.search(r"write\(1, ", line):
                counting += 1
    return counts


def level8_ticks(binary):
    """Level 8 flown by the pilot: its first frame, then 201 ticks."""
    with KittyPty(binary) as term:
        open_level8(term)
        pilot = Pilot(term)
        pilot.fly(lambda frame: frame.mileage > TICKS, timeout=30.0)
        return pilot.frames[:TICKS + 2]


STALL = 5.0


def level8_stall(binary):
    """Level 8 stopped (SIGSTOP) for 5 s at mileage 20 and continued: the
    ticks after the resume that came less than half a tick after the one
    before (run without a sleep), and whether the frame then waited for a
    key. The game is sent a key once it has been quiet for 0.5 s."""
    with KittyPty(binary) as term:
        open_level8(term)
        pilot = Pilot(term)
        stopped_at = pilot.fly(lambda frame: frame.mileage >= 20, timeout=10.0).mileage
        os.kill(term.process.pid, signal.SIGSTOP)
        time.sleep(STALL)
        os.kill(term.process.pid, signal.SIGCONT)
        ticks = []  # (when, mileage) of each new mileage after the resume
        before_key = None  # the ticks seen when the key was sent
        unsteered = []  # the pilot takes the frames up once the key is sent
        quiet_since = time.perf_counter()
        while time.perf_counter() - quiet_since < 3.0:
            term.pump(0.005)
            for frame in pilot.new_frames():
                if before_key is None:
                    unsteered.append(frame)
                else:
                    pilot.steer(frame)
                if frame.mileage > (ticks[-1][1] if ticks else stopped_at):
                    ticks.append((frame.at, frame.mileage))
                    quiet_since = frame.at
            if before_key is None and time.perf_counter() - quiet_since > 0.5:
                before_key = len(ticks)
                for frame in unsteered:
                    pilot.steer(frame)
                term.send(key(ord("x")) + key(ord("x"), 1, 3))
            if len(ticks) > 20 or not term.running():
                break
        at_once = sum(1 for a, b in zip(ticks, ticks[1:]) if b[0] - a[0] < TICK / 2)
        return at_once, before_key is not None and len(ticks) > before_key


def story_pace(binary):
    driver = os.path.join(os.path.dirname(os.path.abspath(binary)), "kf_story_pace")
    if not os.path.exists(driver):
        return None
    with KittyPty(driver, speaks_protocol=False) as term:
        while b"\x1b[95m" not in term.output:  # the story's colour: typing has begun
            term.pump(0.001)
        began = time.perf_counter()
        while term.running():
            term.pump(0.001)
        ended = time.perf_counter()
    return ended - began


def load_pyte():
    try:
        import pyte
    except ImportError:
        # Debian's package, when this is another Python than the system's.
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            import pyte
        except ImportError:
            return None
    return pyte


def screen_of(pyte, output):
    """What a terminal shows after the bytes: each cell's character and
    colour (none for a blank, which shows no colour), and the cursor."""
    screen = pyte.Screen(*SCREEN)
    pyte.ByteStream(screen).feed(output)
    cells = []
    for y in range(screen.lines):
        for x in range(screen.columns):
            cell = screen.buffer[y][x]
            cells.append((cell.data, None if cell.data == " " else cell.fg))
    return cells, (screen.cursor.x, screen.cursor.y, screen.cursor.hidden)


def one_step_turn(binary, code, level_key, step, full_frames):
    """The bytes of a one-step turn, and the output up to the first turn
    and up to the end of the step."""
    env = {"KF_FULL_FRAMES": "1" if full_frames else ""}
    with KittyPty(binary, speaks_protocol=False, env=env, width=SCREEN[0],
                  height=SCREEN[1]) as term:
        log_in(term, code)
        term.send(b"1")
        settle(term)
        term.send(level_key)
        # Once the intro has begun, after the title's three seconds, Ctrl+Z
        # cuts it short; then the level waits for a key.
        term.wait_for(TITLE_END)
        settle(term)
        title = len(term.output)
        while len(term.output) == title:
            term.pump(1.0)
        term.send(b"\x1a")
        settle(term, 0.5)
        term.send(b"x")
        settle(term)
        first_turn = bytes(term.output)  # the output grows in place
        term.send(step)
        while FRAME_END not in term.output[len(first_turn):]:
            term.pump(1.0)
        settle(term)
        return len(term.output) - len(first_turn), first_turn, bytes(term.output), back_and_forth(term)


def back_and_forth(term, steps=40):
    """Median seconds from a step's key to the end of its frame, stepping
    up and down again (from the level's first turn, a step down is open)."""
    times = []
    for at in range(steps):
        seen = len(term.output)
        sent = time.perf_counter()
        term.send(b"w" if at % 2 == 0 else b"s")
        while FRAME_END not in term.output[seen:]:
            term.pump(1.0)
        times.append(time.perf_counter() - sent)
        settle(term, 0.05)
    return statistics.median(times)


def difference_rows(binary):
    """Rows for the bytes of a one-step turn, level 1 and the level with the
    largest frame; true when every level met its bar with screens alike."""
    pyte = load_pyte()
    measured = []
    for level, code, level_key, step in STEP_LEVELS:
        fast, fast_first, fast_end, fast_key = one_step_turn(binary, code, level_key, step, False)
        whole, whole_first, whole_end, _ = one_step_turn(binary, code, level_key, step, True)
        alike = None
        if pyte:
            alike = (screen_of(pyte, fast_first) == screen_of(pyte, whole_first) and
                     screen_of(pyte, fast_end) == screen_of(pyte, whole_end))
        measured.append((level, fast, whole, alike))
        if level == 1:
            key_to_step = fast_key
    largest = max(measured[1:], key=lambda row: row[2], default=None)
    rows = [("key press to frame written, median (level 1 steps, differences)",
             "%.3f ms" % (key_to_step * 1000), "under 0.5 ms")]
    passed = True
    for level, fast, whole, alike in [measured[0]] + ([largest] if largest else []):
        screens = {True: "screen identical", False: "SCREENS DIFFER", None: "no pyte"}[alike]
        rows.append(("bytes per one-step turn, level %d: difference / whole" % level,
                     "%d / %d = %.1f %%, %s" % (fast, whole, 100.0 * fast / whole, screens),
                     "at most 15 %, screen identical"))
        passed = passed and fast <= DIFFERENCE_BAR * whole and alike is not False
    return rows, passed


def main(binary):
    rows = []
    kitty = run_game(binary, True)
    legacy = run_game(binary, False)
    window = chord_window_ms()
    window_bar = "under %.1f ms (chord window %d ms + 0.5)" % (window + 0.5, window)
    rows.append(("key press to frame written, median, key tapped (key events)",
                 "%.3f ms" % (kitty["key_to_frame"] * 1000), window_bar))
    held = kitty["held_to_frame"] * 1000
    rows.append(("key press to frame written, median, key held (key events)",
                 "%.3f ms (%.3f beyond the window)" % (held, held - window), window_bar))
    rows.append(("key press to frame written, median (plain bytes)",
                 "%.3f ms" % (legacy["key_to_frame"] * 1000), "under 1 ms"))
    counts = writes_per_frame(binary)
    if counts:
        rows.append(("writes per frame (min / median / max of %d)" % len(counts),
                     "%d / %d / %d" % (min(counts), statistics.median(counts), max(counts)),
                     "exactly 1"))
    else:
        rows.append(("writes per frame", "n/a (no strace)", "exactly 1"))
    pace = story_pace(binary)
    expected = STORY_BYTES * STORY_STEP
    if pace is None:
        rows.append(("story printer pace error over 200 bytes", "n/a (no driver)", "under 0.5 %"))
    else:
        rows.append(("story printer pace error over 200 bytes",
                     "%.3f %% (%.1f ms for %.0f ms)" % (abs(pace - expected) / expected * 100,
                                                         pace * 1000, expected * 1000),
                     "under 0.5 %"))
    frames = level8_ticks(binary)
    periods = [(b.at - a.at) * 1000 for a, b in zip(frames, frames[1:])][1:]
    rows.append(("level 8 tick period, median / worst of %d" % len(periods),
                 "%.2f / %.2f ms" % (statistics.median(periods), max(periods)),
                 "within 1 % of 50 ms / under 52 ms"))
    ticks = frames[2:]
    rows.append(("level 8 writes per tick (synchronized blocks, min / max)",
                 "%d / %d" % (min(f.flushes for f in ticks), max(f.flushes for f in ticks)),
                 "exactly 1"))
    rows.append(("level 8 bytes written per tick, median",
                 "%d" % statistics.median(f.size for f in ticks), ""))
    at_once, waited = level8_stall(binary)
    rows.append(("level 8 after a %.0f s stall: ticks run without a sleep" % STALL,
                 "%d (then waited for a key: %s)" % (at_once, "yes" if waited else "no"),
                 "at most 1"))
    rows.append(("CPU while waiting for a key, over 1 s",
                 "%.3f ms" % (kitty["cpu_waiting"] * 1000), "0"))
    rows.append(("start-up to the login screen (key events)",
                 "%.1f ms" % (kitty["startup"] * 1000), "under 20 ms"))
    rows.append(("start-up to the login screen (plain bytes)",
                 "%.1f ms" % (legacy["startup"] * 1000), "under 20 ms"))
    rows.append(("start-up to the login screen (answered as xterm does, twelve fields)",
                 "%.1f ms" % (startup_like_xterm(binary) * 1000), "under 20 ms"))
    rows.append(("peak memory (VmHWM)", "%.1f MiB" % (kitty["peak_kib"] / 1024), "under 8 MiB"))
    rows.append(("peak memory with 50 MB waiting on a pipe at the menu",
                 "%.1f MiB" % (flooded_peaks_kib(binary)[-1] / 1024), "under 16 MiB"))
    rows.append(("turns of two keys 0/20/40/80 ms apart (key events)",
                 "/".join(str(n) for n in chord_turns(binary, True)), "1/1/1/2"))
    rows.append(("turns of two keys 0/20/40/80 ms apart (plain bytes: no window)",
                 "/".join(str(n) for n in chord_turns(binary, False)), "2/2/2/2"))
    step_rows, steps_passed = difference_rows(binary)
    rows.extend(step_rows)
    width = max(len(row[0]) for row in rows)
    value_width = max(len(row[1]) for row in rows)
    print("%-*s  %-*s  %s" % (width, "figure", value_width, "measured", "bar"))
    for name, value, bar in rows:
        print("%-*s  %-*s  %s" % (width, name, value_width, value, bar))
    if not steps_passed:
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv[1])
