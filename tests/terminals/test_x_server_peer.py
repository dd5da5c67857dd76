"""The X server as a peer that stalls or goes away, with the real binary in a
pseudo-terminal (tmux) whose DISPLAY and WINDOWID name an X server:

- a display that takes the connection and never answers: the login shows at
  once, the menu's keys work, and Ctrl+C ends the game at the login (as a
  signal) and in the menu (as a byte);
- a virtual X server stopped (SIGSTOP) while the game is at the menu: a key
  still acts within a moment;
- a virtual X server killed while the game is at the menu: the game plays on
  and ends only when the player ends it.

The keys come as characters through tmux; the X server sees none of them.
Skips (exit status 77) where Xvfb, tmux or xwininfo is missing."""

import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from tmux_terminal import TmuxTerminal  # noqa: E402

SKIP = 77
LOGIN = "A0000"
MENU = "已是最新版本"
LEVEL1_LINE = "第一关:初探矩阵(冒险中)"
DISPLAYS = list(range(60, 70))
# A key acts within this long whatever the server does (its answer is
# waited for a few tens of milliseconds, the display's opening not at all).
KEY_LIMIT = 1.5


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


class MuteDisplay:
    """A TCP port of an X display that takes connections and never answers:
    the listening socket is never accepted from, the kernel completes the
    connection all the same."""

    def __enter__(self):
        for number in random.sample(DISPLAYS, len(DISPLAYS)):
            self.socket = socket.socket()
            try:
                self.socket.bind(("127.0.0.1", 6000 + number))
            except OSError:
                self.socket.close()
                continue
            self.socket.listen(8)
            self.display = "127.0.0.1:%d" % number
            return self
        skip("no free port for a display in :60-:69")

    def __exit__(self, *_):
        self.socket.close()


class VirtualServer:
    """Xvfb on a free display of :60-:69, with its root window's id. A
    display that a client cannot use (one another server holds) is left
    for the next."""

    def __enter__(self):
        for number in random.sample(DISPLAYS, len(DISPLAYS)):
            if os.path.exists("/tmp/.X%d-lock" % number):
                continue
            read_end, write_end = os.pipe()
            self.process = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-displayfd", str(write_end), "-nolisten", "tcp",
                 "-noreset", "-screen", "0", "640x480x24"], pass_fds=(write_end,),
                stderr=subprocess.DEVNULL)
            os.close(write_end)
            ready = os.read(read_end, 16)
            os.close(read_end)
            self.display = ":%d" % number
            self.root = self._root_window() if ready.strip() == str(number).encode() else None
            if self.root:
                return self
            self._end()
        skip("no free display in :60-:69")

    def _root_window(self):
        shown = subprocess.run(["xwininfo", "-root", "-int"], capture_output=True, text=True,
                               env=dict(os.environ, DISPLAY=self.display)).stdout
        return shown.split("Window id:")[1].split()[0] if "Window id:" in shown else None

    def _end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGCONT)
            self.process.terminate()
        self.process.wait()
        if self.root is None:
            return  # the display may be another server's
        # A server killed outright leaves its lock behind, and Xvfb leaves
        # its socket.
        for path in ("/tmp/.X%s-lock" % self.display[1:], "/tmp/.X11-unix/X" + self.display[1:]):
            try:
                os.unlink(path)
            except OSError:
                pass

    def __exit__(self, *_):
        self._end()


def game(binary, display, window):
    return TmuxTerminal(binary, env={"DISPLAY": display, "WINDOWID": window})


def seconds_until(term, text, limit):
    start = time.monotonic()
    term.wait_for(text, limit)
    return time.monotonic() - start


def worker_waits(term, where):
    """Waits until the game's thread for the X server waits in the kernel
    function named with `where`: "futex" when the display is open and it
    waits for the game's next look, "poll" while it waits for the server."""
    pid = term.game_pid()
    tasks = "/proc/%d/task" % pid

    def waits():
        for task in os.listdir(tasks):
            if int(task) != pid:
                with open(os.path.join(tasks, task, "wchan")) as wchan:
                    if where in wchan.read():
                        return True
        return False

    deadline = time.monotonic() + 5.0
    while not waits():
        assert time.monotonic() < deadline, "the game's X thread never waited in " + where
        time.sleep(0.02)


def still_running(term):
    return not os.path.exists(os.path.join(term.records, "status"))


def interrupt_ends_it_at_once(term, status):
    start = time.monotonic()
    term.key("C-c")
    got = term.wait_exit(2.0)
    took = time.monotonic() - start
    assert got == status, "Ctrl+C ended the game with status %d" % got
    assert took < 0.5, "Ctrl+C took %.2f s" % took
    return took


def a_display_that_never_answers(binary):
    with MuteDisplay() as mute:
        with game(binary, mute.display, "0x200000") as term:
            login = seconds_until(term, LOGIN, 5.0)
            assert login < KEY_LIMIT, "the login took %.2f s" % login
            worker_waits(term, "poll")
            signal_took = interrupt_ends_it_at_once(term, 128 + signal.SIGINT)
        with game(binary, mute.display, "0x200000") as term:
            term.log_in()
            term.type("1")
            key = seconds_until(term, LEVEL1_LINE, 5.0)
            assert key < KEY_LIMIT, "the menu's key took %.2f s" % key
            byte_took = interrupt_ends_it_at_once(term, 130)
    print("never answers: login after %.2f s, Ctrl+C ends the game in %.3f s at the login "
          "and %.3f s in the menu, a key in the menu acts in %.2f s"
          % (login, signal_took, byte_took, key))


def to_the_menu(term, x):
    """Logs in with the root window focused (the game's WINDOWID), so that
    the game reads the server's keyboard, and waits for the display to be
    open."""
    subprocess.run(["xdotool", "windowfocus", x.root], env=dict(os.environ, DISPLAY=x.display),
                   check=True, capture_output=True)
    term.log_in()
    worker_waits(term, "futex")


def a_server_that_is_stopped(binary):
    with VirtualServer() as x, game(binary, x.display, x.root) as term:
        to_the_menu(term, x)
        x.process.send_signal(signal.SIGSTOP)
        term.type("1")
        key = seconds_until(term, LEVEL1_LINE, 5.0)
        assert key < KEY_LIMIT, "with the server stopped a key took %.2f s" % key
        # Dropped by now: the keys act as on any terminal.
        time.sleep(1.0)
        term.type("b")
        later = seconds_until(term, MENU, 5.0)
        assert later < 0.5, "once the server is dropped a key took %.2f s" % later
        interrupt_ends_it_at_once(term, 130)
    print("stopped: a key acts in %.2f s, once dropped in %.2f s" % (key, later))


def a_server_that_goes_away(binary):
    with VirtualServer() as x, game(binary, x.display, x.root) as term:
        to_the_menu(term, x)
        x.process.kill()
        x.process.wait()
        term.type("1")
        key = seconds_until(term, LEVEL1_LINE, 5.0)
        assert still_running(term), "the game ended with status %d" % term.wait_exit()
        term.type("b")
        term.wait_for(MENU)
        assert still_running(term), "the game ended with status %d" % term.wait_exit()
        interrupt_ends_it_at_once(term, 130)
    print("gone: the game plays on, a key acts in %.2f s" % key)


def main(binary):
    missing = [p for p in ("Xvfb", "tmux", "xwininfo", "xdotool") if shutil.which(p) is None]
    if missing:
        skip("missing " + ", ".join(missing) + " (Debian: xvfb tmux x11-utils xdotool)")
    a_display_that_never_answers(binary)
    a_server_that_is_stopped(binary)
    a_server_that_goes_away(binary)
    print("X server as a peer: ok")


if __name__ == "__main__":
    main(sys.argv[1])
