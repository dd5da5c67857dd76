"""Runs the real Windows game with its input and output redirected, as a
script would: the output is UTF-8 text without colour codes, piped bytes
play the game (typed lines, then key presses), and the end of the input ends
it with status 0.

- No input at all: the title, then the end at the login.
- The fresh save code, no network, then 0 twice in the main menu: the save
  file holds the code (the second save replaces the first).
- A malformed save code: status 1.

Usage: smoke.py KINGFISHER_EXE [EMULATOR COMMAND...]"""

import os
import subprocess
import sys
import tempfile
import time

TITLE = "翠鸟迷途记"
FRESH_CODE = "A0000"
BAD_CODE = "A1000"


def run(exe, emulator, stdin):
    folder = tempfile.mkdtemp(prefix="kf-smoke-")
    started = time.monotonic()
    done = subprocess.run(emulator + [os.path.abspath(exe)], input=stdin, cwd=folder,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=100)
    text = done.stdout.decode("utf-8")  # raises on anything that is not UTF-8
    assert "\x1b" not in text, f"escape codes in {text!r}"
    return done.returncode, text, folder, time.monotonic() - started


def main(exe, emulator):
    status, text, _, seconds = run(exe, emulator, b"")
    assert status == 0, f"exit status {status} at the end of no input"
    assert TITLE in text, f"no title in {text!r}"
    print(f"no input: ok in {seconds:.2f} s")

    status, text, folder, seconds = run(exe, emulator, f"{FRESH_CODE}\r\n0\r\n00".encode())
    assert status == 0, f"exit status {status} after saving"
    with open(os.path.join(folder, "file", "userdata.txt"), "rb") as f:
        saved = f.read()
    assert saved == FRESH_CODE.encode(), saved
    print(f"save from piped keys: ok in {seconds:.2f} s")

    status, text, _, seconds = run(exe, emulator, f"{BAD_CODE}\r\n".encode())
    assert status == 1, f"exit status {status} after a malformed code"
    print(f"malformed code: ok in {seconds:.2f} s")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
