"""xterm with its own default colours, black on white, and without key
releases: every glyph stands out from its background; a Ctrl+Z tapped for
5 ms cuts a story; keys pressed together (at once, 20 and 40 ms apart) act
as one turn through the X server's key state, D and A 20 ms apart cancel
out, keys 80 ms apart take two turns; level 8 with W held from the first frame hits the
ceiling on the third move, the held key read from the X server; and with
that switched off, level 8's first frame says what the terminal cannot do."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from real_terminal import DISPLAYS, RealTerminal, XServer, log_in, need, python_with_pyte

python_with_pyte()
need("xterm")

from flows import (CHARACTERS_HINT, chord_cases, fly_with_w_held, into_level1,  # noqa: E402
                   into_level8)

GAME_ENV = {"KINGFISHER_FULL_FRAMES": "1"}

# xterm's own colours: the sixteen of its palette, and its default
# foreground and background (black on white).
PALETTE = {
    ("black", False): (0x00, 0x00, 0x00), ("red", False): (0xcd, 0x00, 0x00),
    ("green", False): (0x00, 0xcd, 0x00), ("brown", False): (0xcd, 0xcd, 0x00),
    ("blue", False): (0x00, 0x00, 0xee), ("magenta", False): (0xcd, 0x00, 0xcd),
    ("cyan", False): (0x00, 0xcd, 0xcd), ("white", False): (0xe5, 0xe5, 0xe5),
    ("black", True): (0x7f, 0x7f, 0x7f), ("red", True): (0xff, 0x00, 0x00),
    ("green", True): (0x00, 0xff, 0x00), ("brown", True): (0xff, 0xff, 0x00),
    ("blue", True): (0x5c, 0x5c, 0xff), ("magenta", True): (0xff, 0x00, 0xff),
    ("cyan", True): (0x00, 0xff, 0xff), ("white", True): (0xff, 0xff, 0xff),
}
DEFAULT_FOREGROUND = (0x00, 0x00, 0x00)
DEFAULT_BACKGROUND = (0xff, 0xff, 0xff)


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def hard_to_read(term):
    """The glyphs whose colour is too close to their background, as
    "glyph fg/bg" strings."""
    term.text()
    poor = []
    for row in range(term.screen.lines):
        for cell in term.screen.buffer[row].values():
            if not cell.data.strip():
                continue
            fg = DEFAULT_FOREGROUND if cell.fg == "default" else PALETTE[(cell.fg, cell.bold)]
            bg = DEFAULT_BACKGROUND if cell.bg == "default" else PALETTE[(cell.bg, False)]
            if contrast(fg, bg) < 2:
                poor.append("%s %s/%s" % (cell.data, cell.fg, cell.bg))
    return poor


def light_theme_and_story_tap(x, binary):
    with RealTerminal(x, "xterm", binary, env=GAME_ENV) as term:
        shown = term.wait_for("A0000", 10.0)
        assert not hard_to_read(term), "login: %r\n%s" % (hard_to_read(term), shown)
        log_in(term)
        assert not hard_to_read(term), "menu: %r" % hard_to_read(term)
        into_level1(term, cut_tap=0.005)
        assert not hard_to_read(term), "level 1: %r" % hard_to_read(term)
        term.tap("ctrl+c", 0.001)
        assert term.status() == 130
        assert term.after_exit() == "b''", "the shell got " + term.after_exit()


def chords_through_the_x_server(x, binary):
    with RealTerminal(x, "xterm", binary, env=GAME_ENV) as term:
        log_in(term)
        into_level1(term, cut_tap=0.05)
        failures = chord_cases(term)
        assert not failures, "\n".join(failures)
        term.tap("ctrl+c", 0.001)
        assert term.status() == 130


def level8_through_the_x_server(x, binary):
    with RealTerminal(x, "xterm", binary, env=GAME_ENV) as term:
        mileages = fly_with_w_held(term)
        assert mileages == [1, 2, 3], "W held flew %r" % mileages


def level8_hint_without_the_x_server(x, binary):
    env = dict(GAME_ENV, KINGFISHER_NO_X11_KEYS="1")
    with RealTerminal(x, "xterm", binary, env=env) as term:
        shown = into_level8(term)
        assert CHARACTERS_HINT in shown, shown
        term.tap("ctrl+c", 0.001)
        assert term.status() == 130


def main(binary):
    with XServer(displays=DISPLAYS) as x:
        light_theme_and_story_tap(x, binary)
        level8_through_the_x_server(x, binary)
        level8_hint_without_the_x_server(x, binary)
        chords_through_the_x_server(x, binary)
    print("xterm: ok")


if __name__ == "__main__":
    main(sys.argv[1])
