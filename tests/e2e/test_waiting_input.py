"""Input that waits in bulk holds a bounded amount of memory: 50 MB of one
key on a pipe at the main menu (each a turn of its own, read a little at a
time), as a script that never stops typing would send them. The game's
memory does not grow while they keep coming (the bar of 16 MiB in all is
`make bench`'s). Skipped in a sanitizer build, whose allocator keeps what
is freed for a while on purpose."""

import os
import subprocess
import sys
import tempfile
import threading
import time

FLOOD = 50 * 1000 * 1000
MOST_GROWTH_KIB = 4 * 1024


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def flooded_peaks_kib(binary, looks=(1.0, 3.0)):
    """Peak memory of the game while 50 MB of one key wait on its pipe at
    the menu, at each of the times given."""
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
    started = time.monotonic()
    peaks = []
    for at in looks:
        time.sleep(max(0.0, started + at - time.monotonic()))
        assert game.poll() is None, "the game ended with status %s" % game.returncode
        peaks.append(peak_kib(game.pid))
    game.kill()
    game.wait()
    return peaks


def main(binary):
    with open(binary, "rb") as program:
        if b"AddressSanitizer" in program.read():
            print("skipped: a sanitizer build holds freed memory back")
            sys.exit(77)
    first, last = flooded_peaks_kib(binary)
    assert last - first < MOST_GROWTH_KIB, "peak memory grew from %d to %d KiB" % (first, last)
    print("50 MB waiting on a pipe: peak %.1f MiB after 1 s, %.1f MiB after 3 s" %
          (first / 1024, last / 1024))


if __name__ == "__main__":
    main(sys.argv[1])
