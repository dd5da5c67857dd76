"""Level 8 in real terminals on a virtual X server, with real key presses
and releases: how often the same recorded W presses, each edge moved by up
to 25 ms, fly the same flight (each tick within one row of the flight they
fly with no noise), and how often a pilot that plans over the pipe and the
rule of W, reacts 150 ms after a frame at the soonest and moves each edge by
up to 25 ms reaches the exit. In kitty (exact keys) and in xterm without the
X server's key state (characters only, the keyboard repeating at 500 ms,
30 Hz).

    python3 bench/pilot.py build/kingfisher [--replays 5] [--flights 5] [--seed 1]

The noise of replay or flight n comes from seed n, in both terminals: the
same seeds move the same edges by the same amounts. Ticks where the game lifted otherwise than the
rule says for the keys as they were sent are listed (none is expected).

Needs Xvfb, xdotool, xset, kitty, xterm and python3-pyte."""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "terminals"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "harness"))
from real_terminal import DISPLAYS, RealTerminal, XServer, need, python_with_pyte  # noqa: E402

python_with_pyte()
need("kitty", "xterm", "xset")

import pipe_proofs as proofs  # noqa: E402
from pipe_flight import last_ticks, off_rule  # noqa: E402


def measure(x, binary, name, replays, flights, first_seed, taps_apart):
    kind, env, rule = proofs.TERMINALS[name]
    off = []  # ticks off the rule, over every flight
    with RealTerminal(x, kind, binary, env=dict(proofs.GAME_ENV, **env)) as term:
        session = proofs.Session(term)
        reference = session.replay(0.0, 0)
        off += off_rule(reference, rule)[0]
        same = 0
        for seed in range(first_seed, first_seed + replays):
            flight = session.replay(proofs.NOISE, seed)
            off += off_rule(flight, rule)[0]
            differs = proofs.close_enough(flight.rows(), reference.rows())
            same += differs is None
            print("  %s replay %d: %s" % (name, seed, "same flight" if differs is None
                                           else "differs at mileage %d" % differs), flush=True)
        exits = 0
        for seed in range(first_seed, first_seed + flights):
            outcome, flight, lifts = session.pilot(rule, seed, taps_apart)
            off += off_rule(flight, rule)[0]
            exits += outcome == "exit"
            print("  %s pilot %d: %s at mileage %d" % (name, seed, outcome, max(flight.rows())),
                  flush=True)
            if outcome != "exit":
                print(last_ticks(flight, lifts))
    if off:
        print("  %s: ticks off the rule (mileage, lifted, rule): %r" % (name, off))
    return same, exits


def main(binary, replays, flights, first_seed, taps_apart=False):
    figures = {}
    with XServer(displays=DISPLAYS, repeat=proofs.REPEAT) as x:
        for name in proofs.TERMINALS:
            figures[name] = measure(x, binary, name, replays, flights, first_seed, taps_apart)
    print("%-8s %-28s %s" % ("", "same flight (within 1 row)", "pilot reached the exit"))
    for name, (same, exits) in figures.items():
        print("%-8s %-28s %s" % (name, "%d/%d" % (same, replays), "%d/%d" % (exits, flights)))
    kitty, xterm = figures["kitty"], figures["xterm"]
    return 0 if xterm[0] >= kitty[0] and xterm[1] >= kitty[1] else 1


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--replays", type=int, default=5)
    parser.add_argument("--flights", type=int, default=5)
    parser.add_argument("--seed", type=int, default=1, help="the first flight's noise seed")
    parser.add_argument("--taps-apart", action="store_true",
                        help="on characters the pilot taps at most every 100 ms, as a person can")
    arguments = parser.parse_args()
    sys.exit(main(arguments.binary, arguments.replays, arguments.flights, arguments.seed,
                  arguments.taps_apart))
