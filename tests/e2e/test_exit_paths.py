"""Every way the game can end leaves the terminal as it found it: the modes,
the screen the shell had (the game's alternate screen gone), the cursor shown
and the colours the terminal's own."""

import signal
import sys
import time

from tmux_terminal import TmuxTerminal


def ends_by_key(term):
    term.type("x")


def ends_by_ctrl_c(term):
    term.key("C-c")


def ends_by_signal(number):
    return lambda term: term.signal(number)


# (name, how the game is ended, its exit status as the shell reports it,
# what stdin is)
PATHS = [
    ("key", ends_by_key, 0, None),
    ("Ctrl+C", ends_by_ctrl_c, 130, None),
    ("SIGINT", ends_by_signal(signal.SIGINT), 128 + signal.SIGINT, None),
    ("SIGTERM", ends_by_signal(signal.SIGTERM), 128 + signal.SIGTERM, None),
    ("SIGHUP", ends_by_signal(signal.SIGHUP), 128 + signal.SIGHUP, None),
    ("end of input", lambda term: None, 0, "/dev/null"),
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


def check_path(binary, name, end, expected_status, stdin):
    with TmuxTerminal(binary, stdin=stdin) as term:
        if stdin is None:
            term.wait_for("翠鸟迷途记")
        end(term)
        status = term.wait_exit()
        assert status == expected_status, "%s: status %d, not %d" % (name, status, expected_status)
        assert_left_clean(term, name)


def check_suspend_and_resume(binary):
    with TmuxTerminal(binary) as term:
        term.wait_for("翠鸟迷途记")
        playing = term.modes_now()
        assert playing != term.modes_before(), "the game runs in the shell's own modes"
        term.signal(signal.SIGTSTP)
        deadline = time.monotonic() + 5
        while term.modes_now() != term.modes_before() and time.monotonic() < deadline:
            time.sleep(0.02)
        assert term.modes_now() == term.modes_before(), "suspended, the modes stay the game's"
        assert term.pane("alternate_on") == "0", "suspended, still on the alternate screen"
        term.signal(signal.SIGCONT)
        term.wait_for("翠鸟迷途记")  # drawn whole again
        assert term.modes_now() == playing, "resumed, the game's modes are not back"
        term.type("x")
        assert term.wait_exit() == 0
        assert_left_clean(term, "suspend and resume")


def main(binary):
    for name, end, status, stdin in PATHS:
        check_path(binary, name, end, status, stdin)
    check_suspend_and_resume(binary)
    print("exit paths: ok")


if __name__ == "__main__":
    main(sys.argv[1])
