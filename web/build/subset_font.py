"""Cuts a font down to the glyphs the game shows, as WOFF2 for the page.

Usage: subset_font.py FONT_FILE FAMILY GLYPH_FILE OUTPUT
FONT_FILE may be a collection; the face whose family name is FAMILY is taken.
"""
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


def main():
    font_file, family, glyph_file, output = sys.argv[1:]
    font = face_named(font_file, family)
    with open(glyph_file, encoding="utf-8") as glyphs:
        text = glyphs.read()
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
