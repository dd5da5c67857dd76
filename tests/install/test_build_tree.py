"""The program in its build tree, started in an empty folder far from the
source tree, shows the source tree's announcement pages.

Usage: test_build_tree.py PROGRAM"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from test_exit_paths import interrupt  # noqa: E402
from tmux_terminal import TmuxTerminal  # noqa: E402


def main(program):
    folder = tempfile.mkdtemp(prefix="kf-elsewhere-")
    with TmuxTerminal(program, cwd=folder) as term:
        term.log_in()
        term.key("C-z")
        term.wait_for("v1.1版本更新内容:")
        term.type("d")
        term.wait_for("玩法和存档码说明:")
        interrupt(term)
    print("build tree: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
