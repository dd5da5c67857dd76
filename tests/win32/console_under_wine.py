"""The Windows game on a console: started from a terminal, wine gives it a
console that draws into that terminal, so tmux shows what the console
functions did. The title must come out glyph by glyph in its attributes, a
key press must end the key wait read from console input, and the terminal
must be left as it was.

Usage: console_under_wine.py KINGFISHER_EXE [EMULATOR COMMAND...]"""

import os
import re
import shlex
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tmux_terminal import TmuxTerminal  # noqa: E402

# The title line: each glyph and the console attribute it is written in.
TITLE = [("新", 0xE), ("·", 0x7)] + list(zip("翠鸟迷途记", [0x4, 0x6, 0x2, 0x1, 0x5]))
DEFAULT = 0x7


def colour_codes(attribute):
    """The terminal colours a console attribute may come out as: the console
    has blue in bit 0 and red in bit 2, the terminal the other way round; the
    default attribute may come out as the terminal's default colour."""
    ansi = ((attribute & 1) << 2) | (attribute & 2) | ((attribute & 4) >> 2)
    code = (90 if attribute & 8 else 30) + ansi
    return {code, None} if attribute == DEFAULT else {code}


def coloured_glyphs(screen):
    """(character, foreground code or None) for each character of the capture."""
    glyphs = []
    foreground = None
    for piece in re.split(r"(\x1b\[[0-9;]*m)", screen):
        if piece.startswith("\x1b["):
            for code in (int(c or 0) for c in piece[2:-1].split(";")):
                if 30 <= code <= 37 or 90 <= code <= 97:
                    foreground = code
                elif code in (0, 39):
                    foreground = None
            continue
        glyphs.extend((character, foreground) for character in piece)
    return glyphs


def main(exe, emulator):
    folder = tempfile.mkdtemp(prefix="kf-wine-")
    launcher = os.path.join(folder, "kingfisher")
    with open(launcher, "w") as f:
        f.write("#!/bin/sh\nexec %s\n" % shlex.join(emulator + [os.path.abspath(exe)]))
    os.chmod(launcher, 0o755)
    with TmuxTerminal(launcher, cwd=folder) as term:
        term.wait_for("翠鸟迷途记", timeout=60)
        shown = [g for g in coloured_glyphs(term.screen(colours=True)) if g[0] != " "]
        title = [glyph for glyph, _ in TITLE]
        at = [g[0] for g in shown].index(title[0])
        for (glyph, attribute), (seen, code) in zip(TITLE, shown[at:at + len(TITLE)]):
            assert seen == glyph, (seen, glyph)
            assert code in colour_codes(attribute), (glyph, hex(attribute), code)
        term.type("x")
        status = term.wait_exit(timeout=30)
        assert status == 0, status
        assert term.modes_restored(), "terminal modes differ after the game"
    print("console under wine: ok")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
