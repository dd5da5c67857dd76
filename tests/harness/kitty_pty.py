"""The real binary in a pseudo-terminal whose other end is this harness: it
answers the game's queries as a terminal would (as one that speaks the
keyboard protocol with key releases, or as one that does not), keeps the
stack of keyboard flags the game pushes and pops, and sends key events.

Python standard library only."""

import fcntl
import os
import re
import select
import struct
import subprocess
import tempfile
import termios
import time
import unicodedata

FLAGS_QUERY = b"\x1b[?u"
ATTRIBUTES_QUERY = b"\x1b[c"
FLAGS_STEP = re.compile(rb"\x1b\[(>(\d*)|<(\d*)|=(\d*);?\d*)u|\x1b\[\?u|\x1b\[c")
LONGEST_STEP = 16  # longer than any sequence FLAGS_STEP finds


def key(code, mods=1, event=1):
    """A key event of the protocol: CSI code ; mods : event u (1 press,
    2 repeat, 3 release; mods is 1 + shift 1, alt 2, ctrl 4 ...)."""
    return b"\x1b[%d;%d:%du" % (code, mods, event)


LEFT_CTRL = 57442
CTRL = 5  # the mods field with Ctrl held
CLEAR = b"\x1b[2J"
CONTROL_SEQUENCE = re.compile(r"\x1b\[[0-9;?<>=:]*[A-Za-z]")


def place_on_screen(frame, glyph):
    """(row, column) where the glyph stands in a frame's text, counting two
    columns for a wide character; None when it is not there."""
    for row, line in enumerate(frame.split("\n")):
        at = line.find(glyph)
        if at >= 0:
            return row, sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1
                            for ch in line[:at])
    return None


class KittyPty:
    def __init__(self, binary, speaks_protocol=True, cwd=None, env=None, width=120, height=40,
                 argv=None, attributes=b"\x1b[?62;22c"):
        self.speaks_protocol = speaks_protocol
        self.attributes = attributes  # the device attributes answer
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", height, width, 0, 0))
        self.modes_at_start = termios.tcgetattr(slave)
        # The harness reads each frame from the bytes written after its clear,
        # so the game sends whole frames here; the screen tests check the
        # difference.
        environment = dict(os.environ, TERM="xterm-kitty", LANG="C.UTF-8", LC_ALL="C.UTF-8",
                           KF_FULL_FRAMES="1")
        environment.update(env or {})
        self.started = time.monotonic()
        self.process = subprocess.Popen(
            argv or [os.path.abspath(binary)], stdin=slave, stdout=slave, stderr=slave,
            cwd=cwd or tempfile.mkdtemp(prefix="kf-pty-"), env=environment,
            start_new_session=True, preexec_fn=self._take_terminal)
        self.slave = slave  # kept open: the modes can be read after the game ends
        self.output = bytearray()  # grows in place: a long run stays fast
        self.flags = []        # the keyboard flags stack as the game has left it
        self._scan_from = 0    # the output before it has been acted on
        self.status = None

    @staticmethod
    def _take_terminal():
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    def send(self, data):
        os.write(self.master, data)

    def pump(self, timeout=0.0):
        """Reads what the game wrote within the timeout, and answers it."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:  # the game has ended and closed its side
            return False
        self.output += data
        self._act_on_output()
        return bool(data)

    def _act_on_output(self):
        # Only the new output is searched (from where a sequence cut off by
        # the last read may begin), so that a long run stays fast to answer.
        for step in FLAGS_STEP.finditer(self.output, self._scan_from):
            self._scan_from = step.end()
            text = step.group(0)
            if text == FLAGS_QUERY:
                if self.speaks_protocol:
                    current = self.flags[-1] if self.flags else 0
                    self.send(b"\x1b[?%du" % current)
            elif text == ATTRIBUTES_QUERY:
                self.send(self.attributes)
            elif text.startswith(b"\x1b[>") and self.speaks_protocol:
                self.flags.append(int(step.group(2) or 0))
            elif text.startswith(b"\x1b[<") and self.speaks_protocol:
                for _ in range(int(step.group(3) or 1)):
                    if self.flags:
                        self.flags.pop()
        self._scan_from = max(self._scan_from, len(self.output) - LONGEST_STEP)

    def type_line(self, text):
        """Sends the text and a line end, as typed characters."""
        self.send(text.encode() + b"\n")

    def wait_for(self, text, timeout=5.0):
        """Reads until the output holds the bytes (or the text, in UTF-8);
        returns the time it took."""
        if isinstance(text, str):
            text = text.encode()
        began = time.monotonic()
        deadline = began + timeout
        while text not in self.output:
            if time.monotonic() > deadline:
                raise AssertionError("never saw %r in %r" % (text, self.output[-400:]))
            self.pump(0.05)
        return time.monotonic() - began

    def frames(self):
        """How many times the game has cleared the screen."""
        return self.output.count(CLEAR)

    def last_frame(self):
        """The text drawn since the last clear, without colours and modes."""
        drawn = self.output[self.output.rfind(CLEAR) + len(CLEAR):].decode("utf-8", "replace")
        return CONTROL_SEQUENCE.sub("", drawn).replace("\r", "")

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while self.running():
            if time.monotonic() > deadline:
                raise AssertionError("the game did not end")
            self.pump(0.02)
        while self.pump(0.0):
            pass
        self.status = self.process.returncode
        return self.status

    def modes_restored(self):
        return termios.tcgetattr(self.slave) == self.modes_at_start

    def close(self):
        if self.running():
            self.process.kill()
            self.process.wait()
        os.close(self.master)
        os.close(self.slave)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
