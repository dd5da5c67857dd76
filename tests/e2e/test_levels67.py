"""Finishes chapter 1 in a real terminal, in normal mode: from a code with
five levels passed, level 6 through the top door to the elevator, whose ride
ends with the reward and the new save code; from a code with six levels
passed and the energy gun, level 7 by the yellow bullet and one shot at the
boss, after which the main menu opens chapter 2."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from kitty_pty import place_on_screen
from test_login import SAVE_FILE, wait_for_file
from tmux_terminal import TmuxTerminal

FIVE_PASSED = "Fe000"
SIX_PASSED_WITH_GUN = "Gf010"
REWARD_10 = "恭喜获得:[金币]x10"
REWARD_20 = "恭喜获得:[金币]x20"
GO_ON = "按任意键继续游戏"
# Level 6: into the top wall, onto the top door, round to the elevator door.
TOP_DOOR_ROUTE = "ddddwdddssas"
# Level 7: to the yellow bullet, then into the band and above the boss.
TO_YELLOW = "sssdddsddddsdssdsdsddsdsdssddddwdsdsdsd"
TO_ABOVE_BOSS = "sdsdddddsss"
AMMO_NEGATIVE = "剩余弹药:-2147483646"
RULE_THREE = "规则3:不要攻击boss!"
ENDLESS_AMMO = "剩余弹药:9223372036854775807"
WIN_LAST_LINE = "敬请期待:[第二章节:管道追踪]"
CHAPTER2_LOCKED = "第二章节:暂未解锁(6/7)"
CHAPTER2_OPEN = "第二章节:管道追踪(冒险中)"


def start_level(term, list_line, key, story_start, prompt):
    term.type("1")
    term.wait_for(list_line)
    term.type(key)
    term.wait_for("游戏将在3秒后开始")
    # The intro is typed after the three seconds; Ctrl+Z cuts it short.
    term.wait_for(story_start, timeout=10.0)
    term.key("C-z")
    term.wait_for(prompt, timeout=5.0)
    term.type("x")


def level6_rides_the_elevator(binary):
    folder = tempfile.mkdtemp(prefix="kf-level6-")
    with TmuxTerminal(binary, cwd=folder) as term:
        term.log_in(FIVE_PASSED)
        start_level(term, "第六关:防不胜防!(冒险中)", "9", "你从黑暗里冲了出来", GO_ON)
        term.wait_for("怪")
        term.type(TOP_DOOR_ROUTE)
        # Three frames a second apart, then the reward.
        started = time.monotonic()
        term.wait_for(REWARD_10, timeout=10.0)
        assert time.monotonic() - started >= 2.5, "the ride took less than three seconds"
        saved = wait_for_file(os.path.join(folder, SAVE_FILE))
        assert saved == b"Gf000", saved
        term.type("x")
        term.wait_for("已是最新版本")


def above_the_boss(screen):
    """Whether the player stands at the route's end, three cells above the
    boss: every key typed before has been played. The S of Ctrl+S steps down
    first, and the shot then hits the boss two cells below."""
    player, boss = place_on_screen(screen, "我"), place_on_screen(screen, "怪")
    return bool(player and boss) and player[1] == boss[1] and boss[0] - player[0] == 3


def level7_overflow_win_opens_chapter2(binary):
    folder = tempfile.mkdtemp(prefix="kf-level7-")
    with TmuxTerminal(binary, cwd=folder) as term:
        term.log_in(SIX_PASSED_WITH_GUN)
        term.wait_for(CHAPTER2_LOCKED)
        start_level(term, "第七关:千万别手欠2(boss挑战中!)", "0", "你乘坐电梯来到了下一个矩阵",
                    "按任意键开始挑战!")
        term.wait_for("剩余弹药:0")
        term.type(TO_YELLOW)
        term.wait_for(AMMO_NEGATIVE)
        term.type(TO_ABOVE_BOSS)
        term.wait_for(RULE_THREE)
        term.wait_until(above_the_boss, timeout=10.0)
        # The chord goes once the boss is awake: a chord seen while a frame is
        # drawn before that is a misfire.
        term.key("C-s")
        term.wait_for(ENDLESS_AMMO, timeout=5.0)
        term.wait_for(WIN_LAST_LINE, timeout=30.0)
        term.wait_for(REWARD_20, timeout=5.0)
        saved = wait_for_file(os.path.join(folder, SAVE_FILE))
        assert saved == b"Ig010", saved
        term.type("x")
        shown = term.wait_for(CHAPTER2_OPEN)
        assert CHAPTER2_LOCKED not in shown, shown


def main(binary):
    level6_rides_the_elevator(binary)
    level7_overflow_win_opens_chapter2(binary)
    print("levels 6 and 7: ok")


if __name__ == "__main__":
    main(sys.argv[1])
