"""The Windows build on a console: started from a terminal, wine gives a
program a console that draws into that terminal, so tmux shows what the
console functions did.

- The game writes its title glyph by glyph in its attributes, and reads the
  save code typed at its login from console input.
- A probe program on the console terminal clears the screen, reads a typed
  line (UTF-16 from the console, UTF-8 to the program), hides the cursor and
  waits; at its end, and when Ctrl+C ends it (status 130), the cursor is back.
- Level 8's frames, written as cells, reach the terminal in their rows: wine
  gives each glyph one cell and the game a blank cell after it; the terminal
  draws the glyph two columns wide and then the blank, and no row runs past
  the terminal's edge.
- The terminal's modes are as they were after each run.

Usage: console_under_wine.py KINGFISHER_EXE PROBE_EXE [EMULATOR COMMAND...]"""

import os
import re
import shlex
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "harness"))
from tmux_terminal import TmuxTerminal  # noqa: E402

# The title line: each glyph and the console attribute it is written in.
TITLE_TEXT = "翠鸟迷途记"
TITLE = [("新", 0xE), ("·", 0x7)] + list(zip(TITLE_TEXT, [0x4, 0x6, 0x2, 0x1, 0x5]))
DEFAULT = 0x7
BAD_CODE = "A1000"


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


def launcher(folder, command):
    """A script that runs the command, for the terminal to start."""
    path = os.path.join(folder, "run")
    with open(path, "w") as f:
        f.write("#!/bin/sh\nexec %s\n" % shlex.join(command))
    os.chmod(path, 0o755)
    return path


def cursor_visible(term):
    return term._tmux("display", "-p", "-t", "kf", "#{cursor_flag}").strip() == "1"


def check_title(exe, emulator):
    folder = tempfile.mkdtemp(prefix="kf-wine-")
    with TmuxTerminal(launcher(folder, emulator + [exe]), cwd=folder) as term:
        term.wait_for(padded(TITLE_TEXT).rstrip(), timeout=60)
        shown = [g for g in coloured_glyphs(term.screen(colours=True)) if g[0] != " "]
        at = [glyph for glyph, _ in shown].index(TITLE[0][0])
        for (glyph, attribute), (seen, code) in zip(TITLE, shown[at:at + len(TITLE)]):
            assert seen == glyph, (seen, glyph)
            assert code in colour_codes(attribute), (glyph, hex(attribute), code)
        # A malformed save code typed at the login is the one way the game
        # ends by itself.
        term.type(BAD_CODE)
        term.key("Enter")
        status = term.wait_exit(timeout=30)
        assert status == 1, status
        assert term.modes_restored(), "terminal modes differ after the game"


def check_probe(probe, emulator, interrupt):
    folder = tempfile.mkdtemp(prefix="kf-wine-")
    command = emulator + [probe] + (["--interrupt"] if interrupt else [])
    with TmuxTerminal(launcher(folder, command), cwd=folder) as term:
        term.wait_for("written before the clear", timeout=60)
        term.type("x")
        shown = term.wait_for("typed:")
        assert shown.startswith("typed:"), "the clear left:\n" + shown
        typed = "ABC00 " + TITLE_TEXT
        term.type(typed)
        term.key("Enter")
        if not interrupt:
            term.wait_for("[%s]" % typed)
            term.wait_for("waiting")
            assert not cursor_visible(term), "the cursor shows while hidden"
            term.type("y")
        # The interrupted probe ends at once, and the player's screen is back.
        status = term.wait_exit(timeout=30)
        assert status == (130 if interrupt else 0), status
        assert cursor_visible(term), "the cursor stayed hidden after the end"
        assert term.modes_restored(), "terminal modes differ after the probe"


def padded(text):
    """Text of a frame as the terminal shows it: each glyph followed by the
    blank cell that pads it."""
    return "".join(c + " " if ord(c) >= 0x2E80 else c for c in text)


WALLS = padded("墙" * 20).rstrip()


def frame_in_place(screen):
    """Whether a flight frame after the first stands in its rows."""
    rows = screen.splitlines()
    return (len(rows) > 16 and rows[0].startswith(padded("按") + "W" + padded("上升")) and
            re.fullmatch(padded("累计里程") + r":[1-9]\d*", rows[1].rstrip()) is not None and
            rows[2].rstrip() == WALLS and rows[16].rstrip() == WALLS)


def check_flight_rows(exe, emulator):
    folder = tempfile.mkdtemp(prefix="kf-wine-")
    with TmuxTerminal(launcher(folder, emulator + [exe]), cwd=folder, width=100) as term:
        term.wait_for(padded("初始存档码").rstrip(), timeout=60)
        term.type("Ag000")
        term.key("Enter")
        term.wait_for("(0")
        term.type("0")
        term.key("Enter")
        term.wait_for(padded("已是最新版本").rstrip())
        term.type("2")
        term.wait_for(padded("第八关").rstrip())
        term.type("4")
        term.wait_for(padded("累计里程:0").rstrip(), timeout=20)
        term.type("x")  # the flight starts; the player falls for some ticks
        screens = []
        deadline = time.monotonic() + 0.3
        while time.monotonic() < deadline:
            screens.append(term.screen())
        assert any(frame_in_place(screen) for screen in screens), \
            "no flight frame in its rows; the last shows:\n" + screens[-1]
        term.key("C-c")
        assert term.wait_exit(timeout=30) == 130


def main(exe, probe, emulator):
    check_title(exe, emulator)
    check_flight_rows(exe, emulator)
    check_probe(probe, emulator, interrupt=False)
    check_probe(probe, emulator, interrupt=True)
    print("console under wine: ok")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
