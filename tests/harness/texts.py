"""The game's texts that the drivers of the real binary look for on the
screen, in one table for the end-to-end tests, the real terminals and the
bench (the page's tests keep theirs in web/tests/texts.mjs)."""

import re

FRESH_CODE = "A0000"
CHAPTER1_PASSED = "Ag000"
LOGIN = "初始存档码"
NETWORK_QUESTION = "(0"  # the answers' start, on the line of the network question
MENU = "已是最新版本"
ACHIEVEMENTS = "成就列表(3)"
SETTINGS = "控制台(第1页)"
LEVEL1_LINE = "第一关:初探矩阵(冒险中)"
LEVEL_SELECT = "第一关:初探矩阵"
LEVEL8_LINE = "第八关:计算小能手(冒险中)"
TITLE_WAIT = "游戏将在3秒后开始"
TITLE_END = "秒后开始"
STORY1_START = "你重重摔落在地上"
STORY1_END = "殊不知"
STORY_PROMPT = "按任意键继续游戏"
DOOR_HINT = "尝试着使用W,A,S,D控制角色进入大门吧!"
INTRO8_START = "你来到了一个管道中"
FIRST_MESSAGE8 = "按W上升 碰到墙壁就会G"
CRASH = "你一头撞在了墙壁上"
PLAYER = "我"
MILEAGE = "累计里程:"
MILEAGE_PATTERN = re.compile(MILEAGE + r"(\d+)")
# The line under level 8's first frame on a terminal without key releases.
CHARACTERS_HINT = "这个终端分不出按住和松开"
