"""Every way the game can end leaves the terminal as it found it: the modes,
the screen the shell had (the game's alternate screen gone), the cursor shown
and the colours the terminal's own. Ends at the login prompt (typed input)
and in the main menu (a key screen); a suspend and a resize in the menu."""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from tmux_terminal import TmuxTerminal

FRESH_CODE = "A0000"
MENU = "已是最新版本"


def at_login(term):
    term.wait_for(FRESH_CODE)


def in_menu(term):
    term.log_in()


def interrupt(term):
    """Ends the game with Ctrl+C, as a player does."""
    term.key("C-c")
    assert term.wait_exit() == 130, "Ctrl+C did not end the game as an interrupt"


def keys(*names):
    return lambda term: term.key(*names)


def send(number):
    return lambda term: term.signal(number)


# (name, how far the game gets, how it is ended, its exit status as the
# shell reports it, what stdin is)
PATHS = [
    ("Ctrl+D at the login", at_login, keys("C-d"), 0, None),
    ("Ctrl+C at the login", at_login, keys("C-c"), 128 + signal.SIGINT, None),
    ("SIGTERM at the login", at_login, send(signal.SIGTERM), 128 + signal.SIGTERM, None),
    ("Ctrl+C in the menu", in_menu, keys("C-c"), 130, None),
    ("SIGINT in the menu", in_menu, send(signal.SIGINT), 128 + signal.SIGINT, None),
    ("SIGTERM in the menu", in_menu, send(signal.SIGTERM), 128 + signal.SIGTERM, None),
    ("SIGHUP in the menu", in_menu, send(signal.SIGHUP), 128 + signal.SIGHUP, None),
    ("end of input", lambda term: None, lambda term: None, 0, "/dev/null"),
]


def assert_left_clean(term, name):
    assert term.modes_restored(), name + ": terminal modes differ after the game"
    shown = term.wait_for(TmuxTerminal.AFTER)
    assert TmuxTerminal.BEFORE in shown, name + ": the shell's screen is gone:\n" + shown
    assert "翠鸟迷途记" not in shown, name + ": the game's screen stayed:\n" + shown
    assert term.pane("alternate_on") == "0", name + ": still on the alternate screen"
    assert term.pane("cursor_flag") == "1", name + ": the cursor stays hidden"
    after = [line for line in term.screen(colours=True).splitlines() if TmuxTerminal.AFTER in line]
    assert after and "\x1b[" not in after[0], name + ": colours left on: %r" % after


def check_path(binary, name, reach, end, expected_status, stdin):
    with TmuxTerminal(binary, stdin=stdin) as term:
        reach(term)
        end(term)
        status = term.wait_exit()
        assert status == expected_status, "%s: status %d, not %d" % (name, status, expected_status)
        assert_left_clean(term, name)


def wait_until(condition, what, timeout=5.0):
    deadline = time.monotonic() + timeout
    while not condition():
        assert time.monotonic() < deadline, what
        time.sleep(0.02)


def game_state(term):
    """The game's process state as the system reports it: R, S, T (stopped) ..."""
    with open("/proc/%d/stat" % term.game_pid()) as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def check_suspend_and_resume(binary):
    """A shell with job control runs the game: a suspend stops it and gives
    the shell its terminal back; the shell's fg (after a line typed to it)
    resumes it."""
    with TmuxTerminal(binary, around="set -m; {game}; read line; fg >/dev/null") as term:
        in_menu(term)
        playing = term.modes_now()
        assert playing != term.modes_before(), "the game runs in the shell's own modes"
        term.signal(signal.SIGTSTP)
        wait_until(lambda: game_state(term) == "T", "the suspend did not stop the game")
        wait_until(lambda: term.modes_now() == term.modes_before(),
                   "suspended, the modes stay the game's")
        assert term.pane("alternate_on") == "0", "suspended, still on the alternate screen"
        term.key("Enter")
        term.wait_for(MENU)  # drawn whole again
        assert term.modes_now() == playing, "resumed, the game's modes are not back"
        interrupt(term)
        assert_left_clean(term, "suspend and resume")


def check_resize(binary):
    with TmuxTerminal(binary) as term:
        in_menu(term)
        whole = term.screen(colours=True)
        # Something else scribbles over the screen; after the next resize the
        # game draws its screen whole, on a cleared screen.
        with open(term.pane("pane_tty"), "w") as tty:
            tty.write("\x1b[H\x1b[2Jscribbled")
        term.wait_for("scribbled")
        term._tmux("resize-window", "-t", "kf", "-x", "100", "-y", "30")
        wait_until(lambda: term.pane("pane_width") == "100", "the window never got narrower")
        term._tmux("resize-window", "-t", "kf", "-x", "120", "-y", "40")
        wait_until(lambda: term.screen(colours=True) == whole,
                   "after the resize the menu is not whole:\n" + term.screen())
        interrupt(term)


def check_output_pipe_closed_early(binary):
    """The output is a pipe whose reader goes after 20 bytes: the next write
    after the login ends the game, with the terminal as it was."""
    around = "{{ {game}; echo $? > {records}/game_status; }} | head -c 20"
    with TmuxTerminal(binary, around=around) as term:
        wait_until(lambda: TmuxTerminal.BEFORE not in term.screen(),
                   "the login screen never reached the pipe")
        time.sleep(0.2)  # the reader has gone
        term.type(FRESH_CODE)
        term.key("Enter")
        term.wait_exit()
        with open(term.records + "/game_status") as f:
            status = int(f.read())
        assert status == 128 + signal.SIGPIPE, "the game ended with status %d" % status
        assert term.modes_restored(), "closed output pipe: terminal modes differ after the game"


def check_save_past_file_size_limit(binary):
    """A save under a zero file-size limit fails as any failed save does:
    the red line, the old save kept, no temporary file left."""
    with TmuxTerminal(binary, around="(ulimit -f 0; exec {game})") as term:
        os.makedirs(os.path.join(term.cwd, "file"))
        with open(os.path.join(term.cwd, "file", "userdata.txt"), "w") as f:
            f.write("Ec000")
        in_menu(term)
        term.key("0")
        term.wait_for("存档失败")
        assert os.listdir(os.path.join(term.cwd, "file")) == ["userdata.txt"]
        with open(os.path.join(term.cwd, "file", "userdata.txt")) as f:
            assert f.read() == "Ec000", "the old save was not kept"
        interrupt(term)
        assert_left_clean(term, "save past the file-size limit")


def main(binary):
    for path in PATHS:
        check_path(binary, *path)
    check_suspend_and_resume(binary)
    check_resize(binary)
    check_output_pipe_closed_early(binary)
    check_save_past_file_size_limit(binary)
    print("exit paths: ok")


if __name__ == "__main__":
    main(sys.argv[1])
