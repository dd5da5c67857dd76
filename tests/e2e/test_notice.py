"""The settings console's notice for a key it does not know: a box drawn in
the terminal with the caption and the text, closed by a key, after which the
settings console is shown as before. A keypad digit is such a key: the
keypad is not the digit row, whose 1 picks the easy difficulty."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from test_exit_paths import in_menu, interrupt, wait_until
from tmux_terminal import TmuxTerminal

SETTINGS = "控制台(第1页)"
CAPTION = "敬请期待"
TEXT = "该功能暂未实现,敬请期待!"
EASY_PICKED = "1.简单模式" + "(已选择)"


def notice_comes_and_goes(term, keys):
    settings = term.wait_for(SETTINGS)
    term.key(*keys)
    shown = term.wait_for(TEXT)
    box = [line for line in shown.splitlines() if CAPTION in line or TEXT in line]
    assert len(box) == 2 and box[0].strip().startswith("| " + CAPTION), shown
    term.type("q")
    wait_until(lambda: term.screen() == settings, "the notice stayed:\n" + term.screen())


def main(binary):
    with TmuxTerminal(binary) as term:
        in_menu(term)
        term.key("C-e")
        notice_comes_and_goes(term, ["x"])
        notice_comes_and_goes(term, ["KP1"])
        assert EASY_PICKED not in term.screen(), "the keypad's 1 picked a difficulty"
        term.type("1")
        term.wait_for(EASY_PICKED)
        interrupt(term)
    print("notice: ok")


if __name__ == "__main__":
    main(sys.argv[1])
