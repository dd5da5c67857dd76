"""The Windows build on a console, watched from outside: wine gives a
program started in a pseudo-terminal a console, and console_watch.exe plays
the game on it (see its source for what each scenario checks). Each
scenario runs in a fresh folder and a console of 100 x 40 cells.

Prints the figure the flight measured: console writes per frame and
half-drawn reads of the console buffer.

Usage: console_watch.py KINGFISHER_EXE WATCH_EXE [EMULATOR COMMAND...]"""

import fcntl
import os
import pty
import select
import struct
import sys
import tempfile
import termios
import time

SCENARIOS = ["interrupt", "bad-code", "end", "key-after-exit", "notice", "straight", "flight"]
COLUMNS, ROWS = 100, 40


def run_in_console(command, folder, timeout=120):
    """Runs the command in a pseudo-terminal, taking all it writes; its status."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execvp(command[0], command)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.5)
        if ready:
            try:
                if not os.read(fd, 65536):
                    break
            except OSError:  # the terminal's other side has closed
                break
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            os.close(fd)
            return os.waitstatus_to_exitcode(status)
    else:
        os.kill(pid, 9)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return os.waitstatus_to_exitcode(status)


def main(exe, watch, emulator):
    failures = []
    for scenario in SCENARIOS:
        folder = tempfile.mkdtemp(prefix="kf-watch-")
        report = os.path.join(folder, "report.txt")
        started = time.monotonic()
        status = run_in_console(emulator + [watch, os.path.abspath(exe), scenario, report], folder)
        seconds = time.monotonic() - started
        lines = open(report, encoding="utf-8").read() if os.path.exists(report) else "no report\n"
        print("%s (%.1f s, status %d):\n%s" % (scenario, seconds, status, lines), end="")
        if status != 0:
            failures.append(scenario)
    assert not failures, "failed: " + ", ".join(failures)
    print("console watched under wine: ok")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
