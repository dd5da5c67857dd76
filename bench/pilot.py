"""Level 8 in real terminals on a virtual X server, with real key presses
and releases: how often the same recorded W presses, each edge moved by up
to 25 ms, fly the same flight (each tick within one row of the flight they
fly with no noise), and how often a pilot that plans over the pipe and the
rule of W, reacts 150 ms after a frame at the soonest and moves each edge by
up to 25 ms reaches the exit. In kitty (exact keys) and in xterm without the
X server's key state (characters only, the keyboard repeating at 500 ms,
30 Hz).

    python3 bench/pilot.py build/kingfisher [flights, default 5]

Needs Xvfb, xdotool, xset, kitty, xterm and python3-pyte."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "terminals"))
from real_terminal import DISPLAYS, RealTerminal, XServer, need, python_with_pyte  # noqa: E402

python_with_pyte()
need("kitty", "xterm", "xset")

import pipe_flight as pf  # noqa: E402


def measure(x, binary, name, runs):
    kind, env, rule = pf.TERMINALS[name]
    with RealTerminal(x, kind, binary, env=dict(pf.GAME_ENV, **env)) as term:
        session = pf.Session(term)
        reference = session.replay(0.0, 0)
        same = 0
        for seed in range(1, runs + 1):
            differs = pf.close_enough(session.replay(pf.NOISE, seed), reference)
            same += differs is None
            print("  %s replay %d: %s" % (name, seed, "same flight" if differs is None
                                           else "differs at mileage %d" % differs), flush=True)
        exits = 0
        for seed in range(1, runs + 1):
            outcome, mileage, ticks = session.pilot(rule, seed)
            exits += outcome == "exit"
            print("  %s pilot %d: %s at mileage %d" % (name, seed, outcome, mileage), flush=True)
            if outcome != "exit":
                print(ticks)
    return same, exits


def main(binary, runs):
    figures = {}
    with XServer(displays=DISPLAYS, repeat=pf.REPEAT) as x:
        for name in pf.TERMINALS:
            figures[name] = measure(x, binary, name, runs)
    print("%-8s %-28s %s" % ("", "same flight (within 1 row)", "pilot reached the exit"))
    for name, (same, exits) in figures.items():
        print("%-8s %-28s %s" % (name, "%d/%d" % (same, runs), "%d/%d" % (exits, runs)))
    kitty, xterm = figures["kitty"], figures["xterm"]
    return 0 if xterm[0] >= kitty[0] and xterm[1] >= kitty[1] else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5))
