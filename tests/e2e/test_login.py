"""Logs in with a fresh code in a real terminal, saves from the main menu and
finds the code in the save file; a bad code ends the game with status 1 and
leaves the terminal as it was."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from tmux_terminal import TmuxTerminal

FRESH_CODE = "A0000"
SAVE_FILE = os.path.join("file", "userdata.txt")


def wait_for_file(path, timeout=5.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path, "rb") as f:
                return f.read()
        time.sleep(0.02)
    raise AssertionError("no file at " + path)


def fresh_code_is_saved(binary):
    folder = tempfile.mkdtemp(prefix="kf-login-")
    with TmuxTerminal(binary, cwd=folder) as term:
        term.log_in()
        term.type("0")
        saved = wait_for_file(os.path.join(folder, SAVE_FILE))
        assert saved == FRESH_CODE.encode(), saved
        term.wait_for(FRESH_CODE)


def bad_code_ends_with_status_1(binary):
    with TmuxTerminal(binary) as term:
        term.wait_for(FRESH_CODE)
        term.type("A1000")
        term.key("Enter")
        status = term.wait_exit()
        assert status == 1, status
        assert term.modes_restored(), "terminal modes differ after the game"


def main(binary):
    fresh_code_is_saved(binary)
    bad_code_ends_with_status_1(binary)
    print("login: ok")


if __name__ == "__main__":
    main(sys.argv[1])
