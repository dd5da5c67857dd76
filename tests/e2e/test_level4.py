"""Plays level 4 in normal mode from the main menu in a real terminal, from a
save code with three levels passed: the TV, its character and the kill win
the level and achievement 1, pay ten coins and write the new save code. Then
the shop, from a save code with the coins for it, sells the energy gun, and
the menu's save key writes the purchase."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from test_login import SAVE_FILE, wait_for_file
from tmux_terminal import TmuxTerminal

THREE_PASSED = "Dc000"  # 30 coins, levels 1 to 3 passed
LEVEL_FOUR_CURRENT = "第四关:两面夹击(冒险中)"
INTRO_START = "你发现自己居然回到了自己的房间里"
TV_HINT = "你发现了一台电视,按E键和电视交互"
QUOTE = "电视里正在播放一段知名哲学家乐叔的名言:一加一等于三"
ACHIEVEMENT = "恭喜解锁成就:[数学天才!]"
WIN_FIRST_LINE = "你开始和发表离谱言论的乐叔争论,但他坚持不听"
REWARD = "恭喜获得:[金币]x10"
CLOSING = "按任意键返回首页"
CHARACTER_AND_KILL = ["e", "2", "a", "k"]  # from the TV
STARTS_SOON = "游戏将在3秒后开始"
GO_ON = "按任意键继续游戏"
SPIKE_ROW = "刺" * 15
MENU = "已是最新版本"
SAVED = "./file/userdata.txt修改已生效:"
BALANCE = "剩余金币:"

RICH_ENOUGH = "Gd100"  # 60 coins, levels 1 to 4 passed, achievement 1
SHOP_TITLE = "阿棠的良心商店-童叟无欺"
BOUGHT = "你成功买下了商品[能量弹枪]!"


def tv_route_wins(binary):
    folder = tempfile.mkdtemp(prefix="kf-level4-")
    with TmuxTerminal(binary, cwd=folder) as term:
        term.log_in(THREE_PASSED)
        term.type("1")
        term.wait_for(LEVEL_FOUR_CURRENT)
        term.type("7")
        term.wait_for(STARTS_SOON)
        term.wait_for(INTRO_START, timeout=10.0)
        term.key("C-z")
        term.wait_for(GO_ON, timeout=5.0)
        term.type("x")
        term.wait_for(SPIKE_ROW)
        term.type("dd")
        term.wait_for(TV_HINT)
        shown = {}
        for key in CHARACTER_AND_KILL:
            term.type(key)
            if key == "e":
                shown["quote"] = term.wait_for(ACHIEVEMENT)
        assert QUOTE in shown["quote"], shown["quote"]
        term.wait_for(WIN_FIRST_LINE, timeout=10.0)
        shown = term.wait_for(CLOSING, timeout=30.0)
        assert REWARD in shown, shown
        saved = wait_for_file(os.path.join(folder, SAVE_FILE))
        assert saved == b"Ed100", saved  # 40 coins, four levels, achievement 1
        term.type("x")
        term.wait_for(MENU)
        # Forty coins are short of the gun.
        term.type("s")
        term.wait_for(SHOP_TITLE)
        term.wait_for(BALANCE + "40")
        term.type("x")
        term.wait_for(MENU)


def gun_is_bought_and_saved(binary):
    folder = tempfile.mkdtemp(prefix="kf-shop-")
    with TmuxTerminal(binary, cwd=folder) as term:
        term.log_in(RICH_ENOUGH)
        term.type("s")
        term.wait_for(BALANCE + "60")
        term.type("1")
        term.wait_for(BOUGHT)
        term.wait_for(BALANCE + "0", timeout=5.0)
        term.type("x")
        term.wait_for(MENU)
        term.type("0")
        term.wait_for(SAVED + "Ad110")
        saved = wait_for_file(os.path.join(folder, SAVE_FILE))
        assert saved == b"Ad110", saved  # no coins, four levels, achievement 1, the gun


def main(binary):
    tv_route_wins(binary)
    gun_is_bought_and_saved(binary)
    print("level 4 and the shop: ok")


if __name__ == "__main__":
    main(sys.argv[1])
