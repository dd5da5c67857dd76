"""Every way the game can end leaves the terminal as it found it: the modes,
the screen the shell had (the game's alternate screen gone), the cursor shown
and the colours the terminal's own. Ends at the login prompt (typed input)
and in the main menu (a key screen); a suspend and a resize in the menu."""

import signal
import sys
import time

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


def check_suspend_and_resume(binary):
    with TmuxTerminal(binary) as term:
        in_menu(term)
        playing = term.modes_now()
        assert playing != term.modes_before(), "the game runs in the shell's own modes"
        term.signal(signal.SIGTSTP)
        wait_until(lambda: term.modes_now() == term.modes_before(),
                   "suspended, the modes stay the game's")
        assert term.pane("alternate_on") == "0", "suspended, still on the alternate screen"
        term.signal(signal.SIGCONT)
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


def main(binary):
    for path in PATHS:
        check_path(binary, *path)
    check_suspend_and_resume(binary)
    check_resize(binary)
    print("exit paths: ok")


if __name__ == "__main__":
    main(sys.argv[1])
