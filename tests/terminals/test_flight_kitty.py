"""Level 8 in kitty (exact keys), with real presses and
releases: see pipe_proofs.smoke (bench/pilot.py measures how often, over
more flights)."""

import sys

from pipe_proofs import smoke_test

if __name__ == "__main__":
    smoke_test("kitty", sys.argv[1])
