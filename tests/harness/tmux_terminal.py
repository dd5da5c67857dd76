"""The real binary in a real terminal: tmux runs it in a pseudo-terminal and
renders what it writes, so a test reads the screen as a player would.

The binary runs inside a small shell wrapper that records the terminal modes
(stty -g) before and after, and its exit status, in the work folder. The
wrapper writes a line before the game and one after it, so a test can see
that the game's screen is gone and the colours are the terminal's own again.
The wrapper ignores interrupts, as an interactive shell does while a game runs,
so that an interrupt typed at the game ends the game alone (the game sets its
own handler)."""

import os
import shlex
import subprocess
import tempfile
import time
import uuid

import driver
import texts


class TmuxTerminal:
    BEFORE = "kf-shell-before"
    AFTER = "kf-shell-after"

    def __init__(self, binary, cwd=None, width=120, height=40, env=None, stdin=None,
                 around=None):
        """`around`: a shell command line in which {game} is the game's command
        and {records} the folder of the records, e.g. "{game} | head -c 20"."""
        self.cwd = cwd or tempfile.mkdtemp(prefix="kf-e2e-")
        self.socket = "kf-" + uuid.uuid4().hex[:12]
        self.records = tempfile.mkdtemp(prefix="kf-rec-")
        redirect = " < " + shlex.quote(stdin) if stdin else ""
        game = shlex.quote(os.path.abspath(binary)) + redirect
        if around:
            game = around.format(game=game, records=shlex.quote(self.records))
        wrapper = (
            "trap '' INT; echo {before}; stty -g > {r}/before; {g}; echo $? > {r}/status.tmp; "
            "stty -g > {r}/after; mv {r}/status.tmp {r}/status; echo {after}; sleep 30"
        ).format(r=shlex.quote(self.records), g=game, before=self.BEFORE, after=self.AFTER)
        environment = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        environment.update(env or {})
        self._tmux("new-session", "-d", "-s", "kf", "-x", str(width), "-y", str(height),
                   "-c", self.cwd, "sh", "-c", wrapper, env=environment)

    def _tmux(self, *args, env=None):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              check=True, capture_output=True, text=True, env=env).stdout

    def type(self, text):
        """Types the characters literally."""
        self._tmux("send-keys", "-t", "kf", "-l", text)

    def key(self, *names):
        """Sends tmux key names: Enter, C-z, Escape ..."""
        self._tmux("send-keys", "-t", "kf", *names)

    def screen(self, colours=False):
        args = ["capture-pane", "-p", "-t", "kf"] + (["-e"] if colours else [])
        return self._tmux(*args)

    def wait_for(self, text, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            shown = self.screen()
            if text in shown:
                return shown
            time.sleep(0.02)
        raise AssertionError("never saw %r; the screen shows:\n%s" % (text, self.screen()))

    def wait_until(self, test, timeout=5.0, colours=False):
        """The screen once test(screen) holds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            shown = self.screen(colours)
            if test(shown):
                return shown
            time.sleep(0.02)
        raise AssertionError("the screen never changed as awaited:\n" + self.screen())

    def resize(self, columns, rows):
        """Makes the window this size, as a player dragging its corner."""
        self._tmux("resize-window", "-t", "kf", "-x", str(columns), "-y", str(rows))

    def type_line(self, text):
        """Types the characters and Enter."""
        self.type(text)
        self.key("Enter")

    def log_in(self, code=texts.FRESH_CODE, network="0"):
        """Types the save code and the network answer and waits for the menu."""
        driver.log_in(self, code, network, first_timeout=5.0)

    def wait_exit(self, timeout=5.0):
        """The binary's exit status once it has ended."""
        path = os.path.join(self.records, "status")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(path):
                with open(path) as f:
                    return int(f.read().strip())
            time.sleep(0.02)
        raise AssertionError("the game did not end; the screen shows:\n" + self.screen())

    def pane(self, name):
        """A tmux pane variable: alternate_on, cursor_flag, pane_tty ..."""
        return self._tmux("display-message", "-p", "-t", "kf", "#{%s}" % name).strip()

    def game_pid(self, timeout=5.0):
        """The binary's process id: the child of the wrapper shell."""
        shell = int(self.pane("pane_pid"))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
                children = f.read().split()
            if children:
                return int(children[0])
            time.sleep(0.02)
        raise AssertionError("the game never started")

    def signal(self, number):
        os.kill(self.game_pid(), number)

    def modes_now(self):
        """The terminal modes as they are this moment, as stty -g gives them."""
        with open(self.pane("pane_tty")) as tty:
            return subprocess.run(["stty", "-g"], stdin=tty, check=True, capture_output=True,
                                  text=True).stdout

    def modes_before(self):
        with open(os.path.join(self.records, "before")) as b:
            return b.read()

    def modes_restored(self):
        with open(os.path.join(self.records, "before")) as b, \
                open(os.path.join(self.records, "after")) as a:
            return b.read() == a.read()

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
