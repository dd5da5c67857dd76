"""A suspend that cannot happen: the game leads its own session (as when it
is a tmux window's command, run over ssh or by a launcher), so its process
group is orphaned and the system discards the stop. The game must go on in
its own modes: the next key acts at once, without a line end."""

import os
import signal
import sys
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from kitty_pty import KittyPty

MENU = "已是最新版本".encode()
ACHIEVEMENTS = "成就列表(3)".encode()


def main(binary):
    with KittyPty(binary, speaks_protocol=False) as term:
        term.wait_for(b"A0000")
        term.send(b"A0000\n")
        term.wait_for(b"(0")
        term.send(b"0\n")
        term.wait_for(MENU)
        term.process.send_signal(signal.SIGTSTP)
        time.sleep(0.2)
        assert term.running(), "the game ended on the suspend"
        lflag = termios.tcgetattr(term.slave)[3]
        assert not lflag & (termios.ICANON | termios.ECHO), "after the suspend the modes are cooked"
        term.send(b"9")  # no line end: only a key screen in raw mode sees it
        term.wait_for(ACHIEVEMENTS, timeout=3.0)
        term.send(b"\x03")
        assert term.wait_exit() == 130, term.status
        assert term.modes_restored(), "terminal modes differ after the game"
    print("orphaned suspend: ok")


if __name__ == "__main__":
    main(sys.argv[1])
