"""The real binary in real terminal emulators (kitty, xterm) on a virtual X
server, played with real key presses and releases (xdotool, through the X
test extension: the terminal gets them as from a keyboard).

The terminal runs a small shell line: it notes the window's size, runs the
game under `script`, whose log holds every byte the game wrote, then its
exit status, and then reads for a while what the terminal still sends, as a
shell's command line would get it. The screen is the log fed to a terminal
screen model (pyte); a terminal's own read-back would be far too slow for
level 8.

kitty draws with OpenGL; on a virtual X server Mesa's software renderer
serves without being asked (LIBGL_ALWAYS_SOFTWARE is not needed).

Skips (exit status 77) where a program it needs is missing."""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import driver
import texts
from driver import wait_until

SKIP = 77
KEYBOARD_FLAGS = re.compile(rb"\x1b\[[<>=?][0-9;]*u")
NEEDED = ("Xvfb", "xdotool", "script")
# The display numbers these tests may take, the first free one.
DISPLAYS = range(70, 80)


def python_with_pyte():
    """Runs the test again with the system's python where this one lacks
    the screen model."""
    try:
        import pyte  # noqa: F401
        return
    except ImportError:
        pass
    system = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(system) and os.path.exists(system):
        os.execv(system, [system] + sys.argv)
    skip("python3-pyte is not installed")


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


def need(*programs):
    missing = [p for p in NEEDED + programs if shutil.which(p) is None]
    if missing:
        skip("missing " + ", ".join(missing) + " (Debian: kitty xterm xvfb xdotool)")


class XServer:
    """A virtual X server: on a free display number, or on the first free one
    of `displays`. `repeat`, (delay ms, rate Hz), sets the keyboard's
    auto-repeat; the server then keeps its settings between clients
    (-noreset), as a desktop's does."""

    def __init__(self, displays=None, repeat=None):
        self.displays = displays
        self.repeat = repeat

    def __enter__(self):
        for number in self.displays or [None]:
            if self._start(number):
                break
        else:
            raise AssertionError("no free display among %r" % (self.displays,))
        if self.repeat:
            subprocess.run(["xset", "r", "rate", str(self.repeat[0]), str(self.repeat[1])],
                           check=True, env=dict(os.environ, DISPLAY=self.display))
        return self

    def _start(self, number):
        read_end, write_end = os.pipe()
        command = ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24",
                   "-nolisten", "tcp", "-noreset"]
        if number is not None:
            command.insert(1, ":%d" % number)
        self.process = subprocess.Popen(command, pass_fds=(write_end,),
                                        stderr=subprocess.DEVNULL)
        os.close(write_end)
        got = b""
        while not got.endswith(b"\n"):
            part = os.read(read_end, 16)
            if not part:
                break
            got += part
        os.close(read_end)
        if not got.endswith(b"\n"):
            self.process.wait()
            if number is None:
                raise AssertionError("the X server did not start")
            return False  # that display is taken
        self.display = ":" + got.decode().strip()
        return True

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait()


class RealTerminal:
    """kind: "kitty" or "xterm". env: what the game's environment adds."""

    AFTER_EXIT_READ = 0.5  # seconds the shell's side reads after the game

    def __init__(self, x, kind, binary, env=None, columns=120, rows=40):
        self.x = x
        self.records = tempfile.mkdtemp(prefix="kf-real-")
        self.cwd = tempfile.mkdtemp(prefix="kf-play-")
        self.log = os.path.join(self.records, "log")
        self.name = "kf" + os.path.basename(self.records).replace("-", "").replace("_", "")
        game = " ".join(shlex.quote(part) for part in (
            ["env"] + ["%s=%s" % item for item in (env or {}).items()] + [os.path.abspath(binary)]))
        reader = ("import os,select,sys,termios,tty;fd=sys.stdin.fileno();tty.setraw(fd);"
                  "got=b'';end=__import__('time').monotonic()+%s\n"
                  "while select.select([fd],[],[],max(0,end-__import__('time').monotonic()))[0]:"
                  " got+=os.read(fd,100)\n"
                  "open(sys.argv[1],'w').write(repr(got))" % self.AFTER_EXIT_READ)
        line = ("stty size > {r}/size; script -q -f -e -c {g} {log}; echo $? > {r}/status.tmp; "
                "mv {r}/status.tmp {r}/status; "
                "python3 -c {reader} {r}/after.tmp; mv {r}/after.tmp {r}/after; sleep 60").format(
                    r=shlex.quote(self.records), g=shlex.quote(game), log=shlex.quote(self.log),
                    reader=shlex.quote(reader))
        environment = dict(os.environ, DISPLAY=x.display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for variable in ("TMUX", "WINDOWID", "KINGFISHER_NO_X11_KEYS"):
            environment.pop(variable, None)
        if kind == "kitty":
            command = ["kitty", "--config", "NONE", "--class", self.name,
                       "-o", "remember_window_size=no",
                       "-o", "initial_window_width=%dc" % columns,
                       "-o", "initial_window_height=%dc" % rows,
                       "sh", "-c", line]
        else:
            # No resources of the user's: xterm's own default, black on white.
            command = ["xterm", "-class", self.name, "-geometry", "%dx%d" % (columns, rows),
                       "-e", "sh", "-c", line]
        self.process = subprocess.Popen(command, cwd=self.cwd, env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._fed = 0
        self._header_skipped = False
        self.screen = None
        self.stream = None
        self.window = wait_until(self._find_window, lambda: "the terminal's window (%s: %r)" % (
            kind, self.process.poll()), 20.0, 0.05)
        self._xdotool("windowfocus", "--sync", self.window)

    def _find_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", self.name],
                               capture_output=True, text=True, env=self._x_env()).stdout.split()
        return found[0] if found else None

    def _x_env(self):
        return dict(os.environ, DISPLAY=self.x.display)

    def _xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True, env=self._x_env(),
                       stdout=subprocess.DEVNULL)

    # Keys, as xdotool names them: "w", "ctrl+z", "Return".
    def keys(self, *steps):
        """Runs one xdotool chain, so that its sleeps keep their time:
        keys("keydown d", "sleep 0.02", "keyup d")."""
        args = []
        for step in steps:
            args += step.split()
        self._xdotool(*args)

    def tap(self, name, held=0.03):
        self.keys("keydown " + name, "sleep %g" % held, "keyup " + name)

    def type_line(self, text):
        self._xdotool("type", "--delay", "15", text)
        self._xdotool("key", "Return")

    # The screen as the log draws it.
    def _feed(self):
        import pyte
        if not os.path.exists(self.log):
            return False
        if self.screen is None:
            size = os.path.join(self.records, "size")
            if not os.path.exists(size):
                return False
            rows, columns = (int(n) for n in open(size).read().split())
            self.screen = pyte.Screen(columns, rows)
            self.stream = pyte.ByteStream(self.screen)
        with open(self.log, "rb") as log:
            log.seek(self._fed)
            data = log.read()
        if not self._header_skipped:
            if b"\n" not in data:
                return False
            self._header_skipped = True  # script's own first line
            self._fed += data.index(b"\n") + 1
            data = data[data.index(b"\n") + 1:]
        self._fed += len(data)
        # The keyboard protocol's flags are no screen content; the model
        # would show their last byte.
        self.stream.feed(KEYBOARD_FLAGS.sub(b"", data))
        return bool(data)

    def skip_to(self, offset):
        """The screen model goes on from `offset` of the log, where a frame
        that clears the screen begins: the frames before it (a flight's
        hundreds) need not be drawn."""
        self.text()
        self._fed = max(self._fed, offset)

    def output(self):
        with open(self.log, "rb") as log:
            return log.read()

    def text(self):
        self._feed()
        if self.screen is None:
            return ""
        return "\n".join(self.screen.display)

    def wait_for(self, text, timeout=5.0):
        wait_until(lambda: text in self.text(),
                   lambda: "never saw %r; screen:\n%s" % (text, self.text()), timeout)
        return self.text()

    def wait_for_any(self, texts, timeout=5.0):
        return wait_until(lambda: next((t for t in texts if t in self.text()), None),
                          "never saw any of %r" % (texts,), timeout)

    def status(self, timeout=5.0):
        path = os.path.join(self.records, "status")
        wait_until(lambda: os.path.exists(path), "the game did not end", timeout)
        return int(open(path).read())

    def after_exit(self, timeout=5.0):
        """What the terminal sent to the shell's side after the game ended."""
        path = os.path.join(self.records, "after")
        wait_until(lambda: os.path.exists(path), "the shell's side read nothing", timeout)
        return open(path).read()

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # `script` outlives a terminal that closed under it, and keeps the
        # game's own terminal open: it is ended by its id, found by this
        # terminal's log, which no other process names.
        found = subprocess.run(["pgrep", "-f", "script .* " + self.log], capture_output=True,
                               text=True).stdout.split()
        for pid in found:
            try:
                os.kill(int(pid), signal.SIGTERM)
            except ProcessLookupError:
                pass

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def log_in(term, code=texts.FRESH_CODE):
    driver.log_in(term, code)
