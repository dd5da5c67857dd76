#!/usr/bin/env python3
"""The catalogue's build step fails where a player would meet a Chinese line
on an English screen: a text of the code the template lacks, an entry the
English catalogue misses, leaves empty or marks fuzzy, and translations that
break their rules. The project's own catalogues pass.

Usage: catalogue_test.py SOURCE_DIR"""

import pathlib
import subprocess
import sys
import tempfile

SOURCE = pathlib.Path(sys.argv[1]).resolve()
SCRIPT = SOURCE / "po" / "catalogue.py"

CODE = 'void f() { say(console, 0x7, tr("按任意键继续")); }\nconstexpr Look wall{1, tile("墙"), 0xA};\n'
TEMPLATE = 'msgid "按任意键继续"\nmsgstr ""\n\nmsgctxt "tile"\nmsgid "墙"\nmsgstr ""\n'
ENGLISH = 'msgid "按任意键继续"\nmsgstr "Press a key"\n\nmsgctxt "tile"\nmsgid "墙"\nmsgstr "##"\n'


def build(folder, code=CODE, template=TEMPLATE, english=ENGLISH):
    (folder / "src").mkdir(exist_ok=True)
    (folder / "src" / "screen.cpp").write_text(code, encoding="utf-8")
    (folder / "kingfisher.pot").write_text(template, encoding="utf-8")
    (folder / "en.po").write_text(english, encoding="utf-8")
    run = subprocess.run(
        [sys.executable, SCRIPT, "build", "--src", folder / "src", "--pot", folder / "kingfisher.pot",
         "-o", folder / "table.h", "--po", folder / "en.po"],
        capture_output=True, text=True)
    return run.returncode, run.stderr


def main():
    failures = []
    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        status, errors = build(folder)
        if status != 0 or "Press a key" not in (folder / "table.h").read_text(encoding="utf-8"):
            failures.append(f"the fixture itself does not build: {errors}")
        cases = [
            ("a text the template lacks",
             dict(code=CODE + 'void g() { say(console, 0x7, tr("新的话")); }\n'), "the template lacks"),
            ("a context the template lacks",
             dict(code=CODE.replace('tile("墙")', 'tile("tile: torch", "墙")')), "the template lacks"),
            ("an entry the catalogue misses",
             dict(english=ENGLISH.split("\n\n")[1]), "no entry for '按任意键继续'"),
            ("an empty translation",
             dict(english=ENGLISH.replace('"Press a key"', '""')), "no translation of"),
            ("a fuzzy entry",
             dict(english="#, fuzzy\n" + ENGLISH), "fuzzy entry"),
            ("a tile three columns wide",
             dict(english=ENGLISH.replace('"##"', '"###"')), "not two columns wide"),
            ("Chinese left in English",
             dict(english=ENGLISH.replace("Press a key", "Press 键")), "Chinese left"),
            ("a line wider than any of the Chinese game",
             dict(english=ENGLISH.replace("Press a key", "Press any key now")), "a line wider"),
            ("a number place lost",
             dict(code=CODE.replace("按任意键继续", "第{}关"), template=TEMPLATE.replace("按任意键继续", "第{}关"),
                  english=ENGLISH.replace("按任意键继续", "第{}关")), "other '{}' places"),
        ]
        for what, files, message in cases:
            status, errors = build(folder, **files)
            if status == 0 or message not in errors:
                failures.append(f"{what}: status {status}, said {errors!r}")
    # The project's own catalogues.
    with tempfile.TemporaryDirectory() as name:
        run = subprocess.run(
            [sys.executable, SCRIPT, "build", "--src", SOURCE / "src",
             "--pages", SOURCE / "strings", SOURCE / "web" / "strings", "--web", SOURCE / "web" / "page",
             "--pot", SOURCE / "po" / "kingfisher.pot", "-o", pathlib.Path(name) / "table.h",
             "--po", *sorted((SOURCE / "po").glob("*.po"))],
            capture_output=True, text=True)
        if run.returncode != 0 or run.stderr:
            failures.append(f"the project's catalogues: {run.stderr}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
