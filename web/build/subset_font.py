"""Cuts a font down to the glyphs the game shows, as WOFF2 for the page.

The glyphs of the first screen make a small font of their own, the rest a
second one; the style sheet names both as one family, each for its own
characters, so the browser fetches the second only once a screen shows one
of them (the page asks for it as soon as the first screen is up).

Usage: subset_font.py FONT_FILE FAMILY GLYPH_FILE FIRST_GLYPH_FILE OUTPUT_FOLDER
FONT_FILE may be a collection; the face whose family name is FAMILY is taken.
Writes game-font-first.woff2, game-font.woff2 and game-font.css.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def face_named(path, family):
    if not path.endswith(".ttc"):
        return TTFont(path)
    for face in TTCollection(path).fonts:
        if face["name"].getDebugName(1) == family:
            return face
    sys.exit(f"{path} holds no face named {family}")


def tighten_lines(font):
    """A line as tall as the glyphs need, not as the font's own.

    The collection's line height (about 1.45 em) leaves gaps between the
    widget's rows; the game's glyphs stand within 0.92 em above the base
    line and 0.23 em below it.
    """
    em = font["head"].unitsPerEm
    ascent, descent = round(0.92 * em), round(0.23 * em)
    font["hhea"].ascent, font["hhea"].descent, font["hhea"].lineGap = ascent, -descent, 0
    os2 = font["OS/2"]
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, descent


def ranges(text):
    """The characters as a CSS unicode-range: runs of code points."""
    points = sorted({ord(c) for c in text})
    runs = []
    for point in points:
        if runs and runs[-1][1] == point - 1:
            runs[-1][1] = point
        else:
            runs.append([point, point])
    return ", ".join(f"U+{a:X}" if a == b else f"U+{a:X}-{b:X}" for a, b in runs)


def face_rule(file, text):
    return ('@font-face {\n  font-family: "KF Mono";\n'
            f'  src: url({file}) format("woff2");\n  font-display: block;\n'
            f'  unicode-range: {ranges(text)};\n}}\n')


def main():
    font_file, family, glyph_file, first_glyph_file, output = sys.argv[1:]
    with open(glyph_file, encoding="utf-8") as glyphs:
        text = glyphs.read()
    with open(first_glyph_file, encoding="utf-8") as glyphs:
        first = glyphs.read()
    rest = "".join(c for c in text if c not in first)
    cut(font_file, family, first, os.path.join(output, "game-font-first.woff2"))
    cut(font_file, family, rest, os.path.join(output, "game-font.woff2"))
    with open(os.path.join(output, "game-font.css"), "w", encoding="utf-8") as sheet:
        sheet.write(face_rule("game-font-first.woff2", first) + face_rule("game-font.woff2", rest))


def cut(font_file, family, text, output):
    font = face_named(font_file, family)
    options = subset.Options()
    options.flavor = "woff2"
    # A terminal shows each character in its own cells: no substitutions
    # (the other regions' forms, vertical forms) and no positioning, which
    # would otherwise keep half the font's size in alternates.
    options.layout_features = []
    options.desubroutinize = True  # compresses better inside WOFF2
    options.name_IDs = ["*"]  # the licence and the font's names stay in it
    options.hinting = False  # the widget draws small: hints only add bytes
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    missing = [c for c in text if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit(f"{family} has no glyph for: {''.join(missing)}")
    tighten_lines(font)
    font.flavor = "woff2"
    font.save(output)


main()
