"""Plays level 1 in normal mode from the main menu in a real terminal: the
door throws the player back, the walk along row 8 kicks it in, and the first
win pays ten coins and writes the new save code."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from test_login import FRESH_CODE, SAVE_FILE, wait_for_file
from tmux_terminal import TmuxTerminal

DOOR_HINT = "尝试着使用W,A,S,D控制角色进入大门吧!"
KEY_HINT = "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!"
WIN_FIRST_LINE = "你生气极了,觉得自己被门戏弄了,你一脚向门踹去"
WIN_LAST_LINE = "恭喜解锁第二关:千万别手欠!"
REWARD = "恭喜获得:[金币]x10"
START_TO_DOOR = "sssdddddsddssaaasaaaa"
KICK = "saaaa"


def kick_route_wins(binary):
    folder = tempfile.mkdtemp(prefix="kf-level1-")
    with TmuxTerminal(binary, cwd=folder) as term:
        term.log_in()
        term.type("1")
        term.wait_for("第一关:初探矩阵(冒险中)")
        term.type("4")
        term.wait_for("游戏将在3秒后开始")
        # The intro story is typed after the three seconds; Ctrl+Z cuts it
        # short, and its prompt waits.
        term.wait_for("你重重摔落", timeout=10.0)
        term.key("C-z")
        term.wait_for("按任意键继续游戏", timeout=5.0)
        term.type("x")
        term.wait_for(DOOR_HINT)
        # One key per turn: the keys wait in the input until their turn.
        term.type(START_TO_DOOR)
        term.wait_for(KEY_HINT)
        term.type(KICK)
        term.wait_for(WIN_FIRST_LINE, timeout=10.0)
        shown = term.wait_for(REWARD, timeout=30.0)
        assert WIN_LAST_LINE in shown, shown
        saved = wait_for_file(os.path.join(folder, SAVE_FILE))
        assert saved == b"Ba000", saved
        term.type("x")
        term.wait_for("已是最新版本")


def main(binary):
    kick_route_wins(binary)
    print("level 1: ok")


if __name__ == "__main__":
    main(sys.argv[1])
