"""The English edition in a real terminal: chosen by the locale, it logs in,
shows the menu and plays level 1 to its win (the first win pays ten coins and
writes the same save code as in Chinese), with no Chinese character on any
screen on the way. KINGFISHER_LANG and --lang win over the locale."""

import os
import re
import sys
import tempfile

from test_login import SAVE_FILE, wait_for_file
from tmux_terminal import TmuxTerminal

ENGLISH = {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8"}
MENU = "You have the latest version"
WIDE = re.compile("[\u1100-\u115f\u2e80-\u303e\u3041-\u33ff\u3400-\u4dbf\u4e00-\u9fff"
                  "\uf900-\ufaff\ufe30-\ufe4f\uff00-\uff60\uffe0-\uffe6]")


class EnglishScreens:
    """Waits as TmuxTerminal does, and finds no Chinese on any screen seen."""

    def __init__(self, term):
        self.term = term

    def wait_for(self, text, timeout=5.0):
        shown = self.term.wait_for(text, timeout)
        assert not WIDE.search(shown), shown
        return shown


def level1_is_won_in_english(binary):
    folder = tempfile.mkdtemp(prefix="kf-english-")
    with TmuxTerminal(binary, cwd=folder, env=ENGLISH) as term:
        screens = EnglishScreens(term)
        screens.wait_for("New game code: A0000")
        term.type("A0000")
        term.key("Enter")
        screens.wait_for("May the game use your network? (0 no / 1 yes)")
        term.type("0")
        term.key("Enter")
        shown = screens.wait_for(MENU)
        assert "Chapter 1: Into the Matrix (in progress)" in shown, shown
        term.type("1")
        screens.wait_for("Level 1: Into the Matrix (in progress)")
        term.type("4")
        screens.wait_for("The game starts in 3 seconds")
        screens.wait_for("You land hard on the floor", timeout=10.0)
        term.key("C-z")
        screens.wait_for("Press any key to go on")
        term.type("x")
        shown = screens.wait_for("Try W, A, S and D to walk yourself to the door!")
        assert ":)" in shown and "##" in shown and "[]" in shown, shown
        term.type("sssdddddsddssaaasaaaa")
        screens.wait_for("No key, no door.")
        term.type("saaaa")
        screens.wait_for("Furious at being toyed with by a door", timeout=10.0)
        shown = screens.wait_for("You got: [Coins] x10", timeout=30.0)
        assert "Level 2 unlocked: Hands Off!" in shown, shown
        saved = wait_for_file(os.path.join(folder, SAVE_FILE))
        assert saved == b"Ba000", saved
        term.type("x")
        screens.wait_for(MENU)


def chosen_over_the_locale(binary):
    for env, around, login in (
        (dict(ENGLISH, KINGFISHER_LANG="zh"), None, "离线登录"),
        (dict(ENGLISH, KINGFISHER_LANG="zh"), "{game} --lang en", "Offline login"),
        ({"LANG": "C.UTF-8", "KINGFISHER_LANG": "en"}, None, "Offline login"),
        ({"LANG": "C.UTF-8"}, "{game} --lang=zh", "离线登录"),
    ):
        with TmuxTerminal(binary, env=env, around=around) as term:
            term.wait_for(login)


def main(binary):
    level1_is_won_in_english(binary)
    chosen_over_the_locale(binary)
    print("english: ok")


if __name__ == "__main__":
    main(sys.argv[1])
