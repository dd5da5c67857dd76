#!/usr/bin/env python3
"""The include graph of src/ runs one way, top to bottom:

    app > screens, chapter1, chapter2 > level > shell > ui > console

A folder includes its own headers and those of the layers below it, never a
layer above it nor a peer of its own layer (no chapter reaches into another).
Inside console, the seam's own files (console/*.h, *.cpp) include only each
other; ansi and every backend (posix, win32, web, host) include the seam;
posix and web also include ansi; no backend includes another, and ansi
includes no backend. keys/, the one keyboard model and pump, sits between
the seam and the backends: it includes only the seam's own headers, and
only the backends (posix, win32, web) include it. The one crossing: host/win32.cpp reads the Windows API
through win32's wrapper of it, the only place that header is named.

Usage: layout_test.py SRC_DIR; prints every arrow that breaks a rule and
exits 1 when there is one.
"""

import pathlib
import re
import sys

LAYERS = {
    "app": 6,
    "screens": 5,
    "chapter1": 5,
    "chapter2": 5,
    "level": 4,
    "shell": 3,
    "ui": 2,
    "console": 1,
}

# What each part of console may include besides its own files and the seam.
CONSOLE_MAY_USE = {
    "": set(),
    "ansi": set(),
    "posix": {"ansi"},
    "web": {"ansi"},
    "win32": set(),
    "host": set(),
}
ALLOWED_CROSSINGS = {("console/host/win32.cpp", "console/win32/windows_api.h")}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def console_part(path):
    """'' for the seam's own files, else the subfolder: console/posix/x.h -> posix."""
    parts = path.split("/")
    return parts[1] if len(parts) > 2 else ""


def console_fault(source, target):
    part, wanted = console_part(source), console_part(target)
    if part not in CONSOLE_MAY_USE:
        return f"console/{part} is no known part of console"
    if wanted == part or (wanted == "" and part != ""):
        return None
    if wanted in CONSOLE_MAY_USE[part]:
        return None
    if (source, target) in ALLOWED_CROSSINGS:
        return None
    return f"console/{part or '*'} may not include console/{wanted or '*'}"


BACKENDS = {"posix", "win32", "web"}


def keys_fault(source, target):
    here, there = source.split("/")[0], target.split("/")[0]
    if here == "keys":
        if there == "keys" or (there == "console" and console_part(target) == ""):
            return None
        return f"keys/ may include only itself and the seam, not {target}"
    if here == "console" and console_part(source) in BACKENDS:
        return None
    return f"{source.split('/')[0]}/ may not include keys/ (only the backends do)"


def fault(source, target):
    """Why the arrow source -> target (paths below src/) breaks the layout, or None."""
    if "/" not in target:
        return None  # a header the build generates
    here, there = source.split("/")[0], target.split("/")[0]
    if here == "keys" or there == "keys":
        return keys_fault(source, target)
    if here not in LAYERS:
        return f"{here}/ is no known layer"
    if there not in LAYERS:
        return f"{there}/ is no known layer"
    if here == "console" and there == "console":
        return console_fault(source, target)
    if here == there or LAYERS[there] < LAYERS[here]:
        return None
    if LAYERS[there] == LAYERS[here]:
        return f"{here}/ reaches into its peer {there}/"
    return f"{here}/ includes {there}/, a layer above it"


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
