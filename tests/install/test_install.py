"""Installs the game into a temporary prefix and runs the installed program:
help, version and a wrong option answer without touching the terminal; in a
folder of its own (-C) the game keeps its save there and, with no strings/
of its own, shows the announcements installed beside the program.

Usage: test_install.py BUILD_DIR"""

import os
import pty
import shlex
import subprocess
import sys
import tempfile
import termios

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from test_exit_paths import interrupt  # noqa: E402
from tmux_terminal import TmuxTerminal  # noqa: E402

INSTALLED = ["bin/kingfisher", "share/kingfisher/strings/notice1.jvq",
             "share/kingfisher/strings/notice2.jvq", "share/doc/kingfisher/README.md",
             "share/man/man6/kingfisher.6.gz"]


def on_a_terminal(program, *arguments):
    """Runs the program with a pseudo-terminal as its input and output; gives
    its status, what it wrote, and whether the terminal's modes are as they
    were."""
    leader, follower = pty.openpty()
    before = termios.tcgetattr(follower)
    run = subprocess.run([program, *arguments], stdin=follower, stdout=follower,
                         stderr=follower, timeout=10)
    after = termios.tcgetattr(follower)
    os.close(follower)
    written = b""
    try:
        while chunk := os.read(leader, 4096):
            written += chunk
    except OSError:
        pass
    os.close(leader)
    return run.returncode, written.decode(), before == after


def check_answers(program):
    status, written, same = on_a_terminal(program, "--help")
    assert status == 0 and "--dir DIR" in written and same, (status, written)
    status, written, same = on_a_terminal(program, "--version")
    assert status == 0 and written.strip() == "kingfisher 1.1.0" and same, (status, written)
    status, written, same = on_a_terminal(program, "--fast")
    first = written.splitlines()[0]
    assert status == 2 and first == "kingfisher: unknown option --fast" and same, written
    assert "Usage: kingfisher" in written and "\x1b" not in written, repr(written)
    bad = subprocess.run([program, "--fast"], capture_output=True, text=True)
    assert bad.stdout == "" and bad.stderr.startswith("kingfisher: unknown option"), bad


def check_play_folder(program):
    folder = tempfile.mkdtemp(prefix="kf-play-")
    launcher = os.path.join(tempfile.mkdtemp(prefix="kf-run-"), "kingfisher-in-folder")
    with open(launcher, "w") as f:
        f.write("#!/bin/sh\nexec %s -C %s\n" % (shlex.quote(program), shlex.quote(folder)))
    os.chmod(launcher, 0o755)
    with TmuxTerminal(launcher) as term:
        term.log_in()
        term.key("C-z")
        term.wait_for("v1.1版本更新内容:")
        term.type("x")
        term.wait_for("已是最新版本")
        term.type("0")
        term.wait_for("修改已生效")
        interrupt(term)
    with open(os.path.join(folder, "file", "userdata.txt")) as f:
        assert f.read() == "A0000"


def main(build):
    prefix = tempfile.mkdtemp(prefix="kf-prefix-")
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                   capture_output=True)
    for path in INSTALLED:
        assert os.path.isfile(os.path.join(prefix, path)), path
    program = os.path.join(prefix, "bin", "kingfisher")
    check_answers(program)
    check_play_folder(program)
    print("install: ok")


if __name__ == "__main__":
    main(sys.argv[1])
