"""Level 8 in xterm without the X server's key state (characters only, the
keyboard repeating at 500 ms, 30 Hz), with real presses and
releases: see pipe_proofs.smoke (bench/pilot.py measures how often, over
more flights)."""

import sys

from pipe_proofs import smoke_test

if __name__ == "__main__":
    smoke_test("xterm", sys.argv[1])
