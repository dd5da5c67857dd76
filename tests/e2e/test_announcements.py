"""The announcements from the main menu's Ctrl+Z in a real terminal: the
game's own two pages, turned with A and D and left with another key; a page
that tries to clear the screen and set the terminal's title, which does
neither; and a page of hundreds of megabytes, shown at once."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from test_exit_paths import interrupt, wait_until
from tmux_terminal import TmuxTerminal

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
MENU = "已是最新版本"
PAGE_ONE = "v1.1版本更新内容:"
PAGE_TWO = "玩法和存档码说明:"
# The header in bright blue, then the title line of the logo.
# On the console's black, as every colour of the game.
BLUE_HEADER = "\x1b[94m\x1b[40m" + PAGE_ONE
LOGO = "新·翠鸟迷途记"
HEADER = "0123456789abcdefg"
HOSTILE = (HEADER + "before\x1b[2J\x1b[Hafter\x1b]0;taken\x07\x1b]2;taken\x1b\\end\n"
           "\x9b2J\n").encode("latin-1")


def play_folder(pages):
    folder = tempfile.mkdtemp(prefix="kf-notice-")
    os.mkdir(os.path.join(folder, "strings"))
    for name, content in pages.items():
        with open(os.path.join(folder, "strings", name), "wb") as f:
            f.write(content)
    return folder


def shipped_pages():
    pages = {}
    for name in ("notice1.jvq", "notice2.jvq"):
        with open(os.path.join(SOURCE, "strings", name), "rb") as f:
            pages[name] = f.read()
    return pages


def check_shipped(binary):
    with TmuxTerminal(binary, cwd=play_folder(shipped_pages())) as term:
        term.log_in()
        term.key("C-z")
        shown = term.wait_for(PAGE_ONE)
        assert LOGO in shown.split(PAGE_ONE, 1)[1], shown
        assert BLUE_HEADER in term.screen(colours=True), term.screen(colours=True)
        assert "汉字不会再被拆成两半" in shown, shown
        term.type("a")
        shown = term.wait_for(PAGE_TWO)
        assert "file/userdata.txt" in shown and PAGE_ONE not in shown, shown
        term.type("d")
        term.wait_for(PAGE_ONE)
        term.type("x")
        term.wait_for(MENU)
        interrupt(term)
    return term.cwd


def check_hostile(binary):
    folder = play_folder({"notice1.jvq": HOSTILE, "notice2.jvq": b""})
    # Page 2 is 300 MB (of zeros, a sparse file): only its first bytes are read.
    os.truncate(os.path.join(folder, "strings", "notice2.jvq"), 300 << 20)
    with TmuxTerminal(binary, cwd=folder) as term:
        term.log_in()
        title = term.pane("pane_title")
        term.key("C-z")
        shown = term.wait_for("end")
        lines = shown.splitlines()
        assert HEADER in lines, shown
        assert "before[2J[Hafter]0;taken]2;taken\\end" in lines, shown
        assert "？2J" in lines, shown
        assert term.pane("pane_title") == title, term.pane("pane_title")
        term.type("a")
        wait_until(lambda: HEADER not in term.screen(), "page 2 did not come:\n" + term.screen(),
                   timeout=2)
        assert "按任意键返回首页" in term.screen(), term.screen()
        term.type("x")
        term.wait_for(MENU)
        interrupt(term)
        assert term.modes_restored()
    return folder


def main(binary):
    for check in (check_shipped, check_hostile):
        folder = check(binary)
        shutil.rmtree(folder)
    print("announcements: ok")


if __name__ == "__main__":
    main(sys.argv[1])
