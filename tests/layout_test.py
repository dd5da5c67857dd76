#!/usr/bin/env python3
"""The include graph of src/ runs one way, top to bottom.

The game's floors, each including only its own headers and those of the
floors below it, never a floor above nor a peer of its own floor (no chapter
reaches into another):

    app > screens, chapter1, chapter2 > level > shell > ui > the ground

The ground is what the game stands on: console (the seam only: the Terminal
interface, key events, window size, the platform choice), text and os. Below
the game, and never seen by it, lie keys (the keyboard model and pump), ansi
(the ANSI core) and the backends:

    console   includes only itself
    text      the seam
    os        the seam and text
    keys      the seam
    ansi      the seam and text
    backends  the seam, text, os, keys and ansi; each backend only its own
              folder of backends/

A file of one platform (os/posix, os/win32, backends/posix, backends/win32,
backends/web) includes nothing of another platform; game code includes no
platform's file of os/ at all.

Usage: layout_test.py SRC_DIR; prints every arrow that breaks a rule and
exits 1 when there is one.
"""

import pathlib
import re
import sys

GAME_FLOORS = {
    "app": 6,
    "screens": 5,
    "chapter1": 5,
    "chapter2": 5,
    "level": 4,
    "shell": 3,
    "ui": 2,
}
GROUND = {"console", "text", "os"}

# What each folder below the game may include besides itself.
BELOW_GAME_MAY_USE = {
    "console": set(),
    "text": {"console"},
    "os": {"console", "text"},
    "keys": {"console"},
    "ansi": {"console", "text"},
    "backends": {"console", "text", "os", "keys", "ansi"},
}

PLATFORMS = {"posix", "win32", "web"}
BACKENDS = PLATFORMS

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def platform_of(path):
    """The platform a file belongs to (os/posix/x.cpp -> posix), or None."""
    parts = path.split("/")
    if parts[0] in ("os", "backends") and len(parts) > 2 and parts[1] in PLATFORMS:
        return parts[1]
    return None


def platform_fault(source, target):
    mine, theirs = platform_of(source), platform_of(target)
    if theirs is None or theirs == mine:
        return None
    if mine is None:
        return f"{source.split('/')[0]}/ may not include {theirs}'s own {target}"
    return f"a {mine} file may not include the {theirs} file {target}"


def below_game_fault(here, there, source, target):
    if here == "backends":
        part = source.split("/")[1]
        if part not in BACKENDS:
            return f"backends/{part} is no known backend"
    if there == here or there in BELOW_GAME_MAY_USE[here]:
        return None
    return f"{here}/ may not include {there}/"


def game_fault(here, there):
    if there in GROUND:
        return None
    if there not in GAME_FLOORS:
        return f"{here}/ may not include {there}/ (the game uses console, text and os only)"
    if here == there or GAME_FLOORS[there] < GAME_FLOORS[here]:
        return None
    if GAME_FLOORS[there] == GAME_FLOORS[here]:
        return f"{here}/ reaches into its peer {there}/"
    return f"{here}/ includes {there}/, a floor above it"


def fault(source, target):
    """Why the arrow source -> target (paths below src/) breaks the layout, or None."""
    if "/" not in target:
        return None  # a header the build generates
    here, there = source.split("/")[0], target.split("/")[0]
    for folder in (here, there):
        if folder not in GAME_FLOORS and folder not in BELOW_GAME_MAY_USE:
            return f"{folder}/ is no known floor"
    why = platform_fault(source, target)
    if why:
        return why
    if here in BELOW_GAME_MAY_USE:
        return below_game_fault(here, there, source, target)
    return game_fault(here, there)


def faults(src):
    found = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        source = file.relative_to(src).as_posix()
        for target in INCLUDE.findall(file.read_text(encoding="utf-8")):
            why = fault(source, target)
            if why:
                found.append(f"{source} -> {target}: {why}")
    return found


def main():
    src = pathlib.Path(sys.argv[1])
    if not (src / "console").is_dir():
        print(f"{src} is no source folder", file=sys.stderr)
        return 2
    found = faults(src)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
