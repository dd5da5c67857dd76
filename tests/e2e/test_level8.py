"""Chapter 2 in real terminals. In tmux (a terminal without key releases):
the command terminal sets debug start mode 3, and level 8 then starts at
mileage 248. In the keyboard-protocol harness: W held and let go as real
events flies the pipe, the mileage grows tick by tick, and the end screen
waits for a key pressed after it, not for the W that was held."""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from kitty_pty import KittyPty, key
from pipe_pilot import Pilot, open_level8, press
from tmux_terminal import TmuxTerminal

CHAPTER1_PASSED = "Ag000"
MENU = "已是最新版本"
PROMPT = "控制台(请输入指令)"
MODE3_REPLY = "已打开2-8的调试模式3"
LEVEL_LINE = "第八关:计算小能手(冒险中)"
STARTS_SOON = "游戏将在3秒后开始"
INTRO_START = "你来到了一个管道中"
FIRST_MESSAGE = "按W上升 碰到墙壁就会G"
CLOSING = "按任意键返回首页"


def wait_gone(term, text, timeout=5.0):
    deadline = time.monotonic() + timeout
    while text in term.screen():
        assert time.monotonic() < deadline, "still shown: %r" % text
        time.sleep(0.02)


def debug_mode_starts_at_248(binary):
    with TmuxTerminal(binary) as term:
        term.log_in(CHAPTER1_PASSED)
        term.type("c")
        term.wait_for(PROMPT)
        term.type("/test2-8-3")
        term.key("Enter")
        term.wait_for(MODE3_REPLY)
        term.type("x")
        wait_gone(term, MODE3_REPLY)  # the next pass: a fresh prompt
        term.type("/exit")
        term.key("Enter")
        term.wait_for(MENU)
        term.type("2")
        term.wait_for(LEVEL_LINE)
        term.type("4")
        term.wait_for(STARTS_SOON)
        term.wait_for(INTRO_START, timeout=6.0)
        term.key("C-z")
        shown = term.wait_for("累计里程:248")
        assert FIRST_MESSAGE in shown, shown
        term.type("x")  # no W: the player falls into the floor
        term.wait_for(CLOSING, timeout=10.0)
        term.type("x")
        term.wait_for(MENU)


def flies_with_held_w(binary):
    with KittyPty(binary) as term:
        open_level8(term)
        pilot = Pilot(term)
        pilot.fly(lambda frame: frame.mileage >= 120, timeout=15.0)
        mileages = [frame.mileage for frame in pilot.frames]
        assert mileages == list(range(mileages[0], mileages[-1] + 1)), mileages
        assert mileages[0] == 0, mileages
        assert all(frame.row is not None for frame in pilot.frames)
        # W held from here flies into the ceiling, and goes on repeating
        # while the end text is typed, as a held key does.
        term.send(key(ord("w")))
        while CLOSING.encode() not in term.output:
            term.pump(0.033)
            term.send(key(ord("w"), 1, 2))
        term.send(key(ord("w"), 1, 3))
        shown_at = len(term.output)
        deadline = time.monotonic() + 0.5
        while time.monotonic() < deadline:
            term.pump(0.05)
        assert MENU.encode() not in term.output[shown_at:], "the held W passed the end screen"
        press(term, ord("x"))
        term.wait_for(MENU.encode())


def a_stop_holds_the_flight(binary):
    """Stopped mid-flight and continued: the frame after the resume waits for
    a key, and the flight goes on from there a tick at a time."""
    with KittyPty(binary) as term:
        open_level8(term)
        pilot = Pilot(term)
        stopped = pilot.fly(lambda frame: frame.mileage >= 20, timeout=10.0).mileage
        os.kill(term.process.pid, signal.SIGSTOP)
        time.sleep(0.5)
        os.kill(term.process.pid, signal.SIGCONT)
        seen = []
        deadline = time.monotonic() + 0.6
        while time.monotonic() < deadline:
            term.pump(0.02)
            seen.extend(pilot.new_frames())
        held_at = max(frame.mileage for frame in seen)
        assert held_at == stopped + 1, (stopped, held_at)
        assert CLOSING.encode() not in term.output
        # The pilot takes the frame up; then a key goes on with the flight.
        for frame in seen:
            pilot.steer(frame)
        press(term, ord("x"))
        pilot.fly(lambda frame: frame.mileage >= stopped + 10, timeout=5.0)
        mileages = [frame.mileage for frame in pilot.frames if frame.mileage > held_at]
        assert mileages == list(range(held_at + 1, mileages[-1] + 1)), mileages


def main(binary):
    debug_mode_starts_at_248(binary)
    flies_with_held_w(binary)
    a_stop_holds_the_flight(binary)
    print("level 8: ok")


if __name__ == "__main__":
    main(sys.argv[1])
