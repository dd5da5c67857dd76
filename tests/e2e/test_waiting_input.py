"""Input that waits in bulk holds a bounded amount of memory: 50 MB of one
key on a pipe at the main menu (each a turn of its own, read a little at a
time), as a script that never stops typing would send them."""

import os
import subprocess
import sys
import tempfile
import threading
import time

FLOOD = 50 * 1000 * 1000
MOST_KIB = 16 * 1024  # 16 MiB


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def flooded_peak_kib(binary, seconds=3.0):
    """Peak memory of the game while 50 MB of one key wait on its pipe at
    the menu, after `seconds`."""
    game = subprocess.Popen([os.path.abspath(binary)], stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            cwd=tempfile.mkdtemp(prefix="kf-flood-"))

    def type_on():
        try:
            game.stdin.write(b"A0000\n0\n")
            chunk = b"y" * 65536
            for _ in range(FLOOD // len(chunk)):
                game.stdin.write(chunk)
        except (BrokenPipeError, ValueError):
            pass

    threading.Thread(target=type_on, daemon=True).start()
    time.sleep(seconds)
    assert game.poll() is None, "the game ended with status %s" % game.returncode
    peak = peak_kib(game.pid)
    game.kill()
    game.wait()
    return peak


def main(binary):
    peak = flooded_peak_kib(binary)
    assert peak < MOST_KIB, "peak memory %d KiB with input waiting" % peak
    print("50 MB waiting on a pipe: peak %.1f MiB" % (peak / 1024))


if __name__ == "__main__":
    main(sys.argv[1])
