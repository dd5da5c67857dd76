"""The settings console's notice for a key it does not know: a box drawn in
the terminal with the caption and the text, closed by a key, after which the
settings console is shown as before."""

import sys

from test_exit_paths import in_menu, wait_until
from tmux_terminal import TmuxTerminal

SETTINGS = "控制台(第1页)"
CAPTION = "敬请期待"
TEXT = "该功能暂未实现,敬请期待!"


def main(binary):
    with TmuxTerminal(binary) as term:
        in_menu(term)
        term.key("C-e")
        settings = term.wait_for(SETTINGS)
        term.type("x")
        shown = term.wait_for(TEXT)
        box = [line for line in shown.splitlines() if CAPTION in line or TEXT in line]
        assert len(box) == 2 and box[0].strip().startswith("| " + CAPTION), shown
        term.type("q")
        wait_until(lambda: term.screen() == settings, "the notice stayed:\n" + term.screen())
        term.key("C-c")
        assert term.wait_exit() == 130
    print("notice: ok")


if __name__ == "__main__":
    main(sys.argv[1])
