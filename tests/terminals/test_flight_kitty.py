"""Level 8 in kitty, with real presses and releases: recorded W
presses, with no timing noise and with up to 25 ms on each edge, lift the
player at exactly the ticks the rule says for the keys as they were sent;
and a pilot that plans over the pipe and the rule, reacts 150 ms after a
frame at the soonest and moves each edge by up to 25 ms reaches the exit.
(bench/pilot.py measures how often, over more flights.)"""

import sys
import time

from real_terminal import need, python_with_pyte

python_with_pyte()
need("kitty", "xset")

import pipe_flight  # noqa: E402


def main(binary):
    seed = int(time.time()) % 10000
    for line in pipe_flight.smoke("kitty", binary, seed):
        print(line)
    print("kitty flight: ok")


if __name__ == "__main__":
    main(sys.argv[1])
