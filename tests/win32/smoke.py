"""Runs the real Windows game with its input and output redirected: it must
write its title in UTF-8, as plain text without colour codes, and end with
status 0 when its input ends.

Usage: smoke.py KINGFISHER_EXE [EMULATOR COMMAND...]"""

import subprocess
import sys
import time

TITLE = "翠鸟迷途记"


def main(exe, emulator):
    started = time.monotonic()
    run = subprocess.run(emulator + [exe], stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=100)
    seconds = time.monotonic() - started
    assert run.returncode == 0, f"exit status {run.returncode}"
    text = run.stdout.decode("utf-8")  # raises on anything that is not UTF-8
    assert TITLE in text, f"no title in {text!r}"
    assert "\x1b" not in text, f"escape codes in {text!r}"
    print(f"smoke: ok, {len(run.stdout)} bytes in {seconds:.2f} s")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
