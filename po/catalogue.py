#!/usr/bin/env python3
"""The game's translation catalogues.

Every text a player reads is written in the code as its Chinese original; a
string literal that holds a Chinese character is a catalogue entry. Its
context, for a text with more than one role, comes from the call it sits in:

    tr("context", "原文")   in_context("context", "原文")   tile("原文")  (context "tile")
    tile("context", "原文")

The shipped announcement pages (strings/*.jvq, web/strings/*.jvq, GBK) are
entries too, each whole page under the context "announcement page"; so are
the web page's labels (the Chinese text and aria-label names of
web/page/index.html) and its messages (kfText("原文") in web/page/*.js),
under the context "page".

    catalogue.py pot   --src DIR --pages DIR... -o po/kingfisher.pot
        writes the template from the code.
    catalogue.py build --src DIR --pages DIR... --pot FILE -o HEADER --po PO...
        fails when the code holds a text the template lacks, or a catalogue
        misses, leaves empty or marks fuzzy an entry of the template, or its
        translation breaks a rule below; else writes the C++ table of every
        catalogue (languages named by the .po files: po/en.po is "en").
    catalogue.py page --template web/page/lang.js -o OUT --po PO...
        writes the page's script with the page's entries of each catalogue.

Rules a translation keeps: the same number of "{}" as the original; a tile
is two columns wide; English holds no Chinese character; no line of the
game's texts is wider than the widest line of the Chinese game (a blank of
a Chinese story is a line break), so that a window that shows the Chinese
game whole shows every translation whole.
"""

import argparse
import json
import pathlib
import re
import sys

PAGE_CONTEXT = "announcement page"
WEB_CONTEXT = "page"
NAMED_CALLS = {"tr", "in_context", "tile"}


def is_chinese(char):
    code = ord(char)
    return (
        0x2E80 <= code <= 0x9FFF
        or 0xF900 <= code <= 0xFAFF
        or 0xFF00 <= code <= 0xFFEF
        or 0x3000 <= code <= 0x303F
    )


def holds_chinese(text):
    return any(is_chinese(char) for char in text)


def columns(text):
    return sum(2 if is_chinese(char) else 1 for char in text)


# --- C++ source: string literals with what stands before them -------------

TOKEN = re.compile(
    r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?P<body>(?:[^"\\\n]|\\.)*)")
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<word>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<number>[0-9][0-9a-zA-Z_.']*)
  | (?P<space>\s+)
  | (?P<other>.)
    """,
    re.VERBOSE | re.DOTALL,
)

ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'", "r": "\r", "0": "\0",
           "v": "\v", "a": "\a", "b": "\b", "f": "\f", "?": "?"}


def unescape(body, where):
    out = []
    at = 0
    while at < len(body):
        char = body[at]
        if char != "\\":
            out.append(char)
            at += 1
            continue
        code = body[at + 1]
        if code in ESCAPES:
            out.append(ESCAPES[code])
            at += 2
        elif code == "x":
            digits = re.match(r"[0-9a-fA-F]+", body[at + 2 :]).group(0)
            out.append(chr(int(digits, 16)))
            at += 2 + len(digits)
        else:
            raise SystemExit(f"{where}: an escape the catalogue cannot read: \\{code}")
    return "".join(out)


def tokens(text, where):
    """(kind, value, line) of the code: adjacent string literals joined."""
    found = []
    line = 1
    for match in TOKEN.finditer(text):
        kind = match.lastgroup
        if kind in ("delim", "rawbody", "body"):
            kind = "raw" if match.group("raw") else "string"
        value = match.group(0)
        if kind == "string":
            value = unescape(match.group("body"), f"{where}:{line}")
        elif kind == "raw":
            value = match.group("rawbody")
            kind = "string"
        if kind == "string" and found and found[-1][0] == "string":
            found[-1] = ("string", found[-1][1] + value, found[-1][2])
        elif kind not in ("comment", "space"):
            found.append((kind, value, line))
        line += match.group(0).count("\n")
    return found


def context_of(found, at):
    """The context the call around the literal found[at] gives it, or ''."""
    before = [found[i] for i in range(max(0, at - 4), at)]
    values = [value for _, value, _ in before]
    kinds = [kind for kind, _, _ in before]
    # name ( "context" , "text"
    if (
        len(before) == 4
        and kinds[0] == "word"
        and values[0] in NAMED_CALLS
        and values[1] == "("
        and kinds[2] == "string"
        and not holds_chinese(values[2])
        and values[3] == ","
    ):
        return values[2]
    # tile ( "text"
    if len(before) >= 2 and values[-2] == "tile" and values[-1] == "(":
        return "tile"
    return ""


def code_entries(src):
    """{(context, text): [places]} of every Chinese literal under src."""
    entries = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        where = path.relative_to(src.parent).as_posix()
        found = tokens(path.read_text(encoding="utf-8"), where)
        for at, (kind, value, line) in enumerate(found):
            if kind == "string" and holds_chinese(value):
                entries.setdefault((context_of(found, at), value), []).append(f"{where}:{line}")
    return entries


def page_text(path):
    """A page as the game reads it: GBK, each line ended by one line break."""
    text = path.read_bytes().decode("gbk")
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return "".join(line + "\n" for line in lines)


def page_entries(folders, root):
    entries = {}
    for folder in folders:
        for path in sorted(folder.glob("*.jvq")):
            where = path.resolve().relative_to(root).as_posix()
            entries.setdefault((PAGE_CONTEXT, page_text(path)), []).append(where)
    return entries


HTML_TEXT = re.compile(r">([^<>]+)<")
HTML_NAME = re.compile(r'aria-label="([^"]*)"')
JS_TEXT = re.compile(r"""kfText\(\s*'((?:[^'\\\n]|\\.)*)'""")


def web_entries(folder, root):
    """The page's labels and messages, each as the page shows it."""
    entries = {}
    for path in sorted(folder.glob("*.html")) + sorted(folder.glob("*.js")):
        where = path.resolve().relative_to(root).as_posix()
        text = path.read_text(encoding="utf-8")
        patterns = [JS_TEXT] if path.suffix == ".js" else [HTML_TEXT, HTML_NAME]
        for pattern in patterns:
            for match in pattern.finditer(text):
                value = match.group(1).strip()
                if path.suffix == ".js":
                    value = unescape(value, where)
                if holds_chinese(value):
                    line = text.count("\n", 0, match.start()) + 1
                    entries.setdefault((WEB_CONTEXT, value), []).append(f"{where}:{line}")
    return entries


def all_entries(args):
    root = args.src.resolve().parent
    entries = code_entries(args.src)
    found = [page_entries(args.pages, root)] + [web_entries(folder, root) for folder in args.web]
    for more in found:
        for key, places in more.items():
            entries.setdefault(key, []).extend(places)
    return entries


# --- .po files ----------------------------------------------------------------


def po_quote(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = escaped.split("\n")
    pieces = [line + "\\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    if len(pieces) == 1:
        return f'"{pieces[0]}"'
    return '""\n' + "\n".join(f'"{piece}"' for piece in pieces)


PAGE_NOTE = (
    "#. A whole announcement page. In a translation, the first line is the page's\n"
    "#. heading, {logo} draws the game's logo, and every other character is shown\n"
    "#. as written (the original's markup of blanks and capitals is not used).\n"
)


def write_pot(entries, out):
    chunks = [
        '# The texts of the game, keyed by their Chinese originals.\n'
        '# Made by po/catalogue.py from the code; do not edit.\n'
        'msgid ""\nmsgstr ""\n'
        '"Content-Type: text/plain; charset=UTF-8\\n"\n'
    ]
    for (context, text), places in sorted(entries.items(), key=lambda item: item[1][0]):
        chunk = PAGE_NOTE if context == PAGE_CONTEXT else ""
        chunk += "".join(f"#: {place}\n" for place in places)
        if context:
            chunk += f"msgctxt {po_quote(context)}\n"
        chunk += f"msgid {po_quote(text)}\nmsgstr \"\"\n"
        chunks.append(chunk)
    out.write_text("\n".join(chunks), encoding="utf-8")


PO_STRING = re.compile(r'^"((?:[^"\\]|\\.)*)"\s*$')


def po_unquote(body, where):
    out = []
    at = 0
    while at < len(body):
        if body[at] == "\\":
            code = body[at + 1]
            if code not in ESCAPES:
                raise SystemExit(f"{where}: unknown escape \\{code}")
            out.append(ESCAPES[code])
            at += 2
        else:
            out.append(body[at])
            at += 1
    return "".join(out)


def read_po(path):
    """{(context, text): (translation, fuzzy, line)} of a .po file."""
    entries = {}
    current = {}
    field = None

    def finish():
        if current.get("msgid"):
            key = (current.get("msgctxt", ""), current["msgid"])
            if key in entries:
                raise SystemExit(f"{path}:{current['line']}: a second entry for {key[1]!r}")
            entries[key] = (current.get("msgstr", ""), current.get("fuzzy", False), current["line"])
        current.clear()

    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        where = f"{path}:{number}"
        if not line or line.startswith("#~"):
            continue
        # A comment or a new msgctxt/msgid after a msgstr starts the next entry.
        starts_entry = line.startswith("#") or line.split(" ")[0] in ("msgctxt", "msgid")
        if starts_entry and "msgstr" in current:
            finish()
        if line.startswith("#"):
            if line.startswith("#,") and "fuzzy" in line:
                current["fuzzy"] = True
            continue
        keyword, _, rest = line.partition(" ")
        if keyword in ("msgctxt", "msgid", "msgstr"):
            match = PO_STRING.match(rest)
            if not match or keyword in current:
                raise SystemExit(f"{where}: not a {keyword} line the catalogue can read")
            current.setdefault("line", number)
            current[keyword] = po_unquote(match.group(1), where)
            field = keyword
        elif PO_STRING.match(line) and field:
            current[field] += po_unquote(PO_STRING.match(line).group(1), where)
        else:
            raise SystemExit(f"{where}: not a line of a .po file: {raw}")
    finish()
    return entries


# --- checks and the table -----------------------------------------------------


def template_faults(code, template):
    faults = []
    for (context, text), places in sorted(code.items(), key=lambda item: item[1][0]):
        if (context, text) not in template:
            label = f" (context {context!r})" if context else ""
            faults.append(f"{places[0]}: the template lacks this text{label}: {text!r}")
    return faults


def original_lines(context, text):
    """The lines a Chinese text takes on screen; a story's blanks break lines."""
    if context == PAGE_CONTEXT or text.isascii():
        return text.split("\n")
    return [line for piece in text.split("\n") for line in piece.split(" ")]


def widest_line(template):
    return max(columns(line) for context, text in template if context != WEB_CONTEXT
               for line in original_lines(context, text))


def translation_faults(path, language, template, catalogue):
    faults = []
    widest = widest_line(template)
    for key in template:
        context, text = key
        label = f"{text!r}" + (f" (context {context!r})" if context else "")
        if key not in catalogue:
            faults.append(f"{path}: no entry for {label}")
            continue
        translated, fuzzy, line = catalogue[key]
        where = f"{path}:{line}"
        if fuzzy:
            faults.append(f"{where}: fuzzy entry for {label}")
        elif not translated:
            faults.append(f"{where}: no translation of {label}")
        elif translated.count("{}") != text.count("{}"):
            faults.append(f"{where}: the translation has other '{{}}' places than {label}")
        elif context.startswith("tile") and columns(translated) != 2:
            faults.append(f"{where}: the tile {translated!r} is not two columns wide")
        elif language == "en" and holds_chinese(translated):
            faults.append(f"{where}: Chinese left in the English of {label}")
        elif context != WEB_CONTEXT and max(map(columns, translated.split("\n"))) > widest:
            faults.append(f"{where}: a line wider than the Chinese game's {widest} columns")
    return faults


def cpp_quote(text):
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char == "\\" or char == '"':
            out.append("\\" + char)
        elif char == "\n":
            out.append("\\n")
        elif 0x20 <= byte < 0x7F and char != "?":
            out.append(char)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def write_table(catalogues, template, out):
    lines = [
        "// Written by po/catalogue.py from po/*.po; do not edit.",
        "#pragma once",
        "#include <array>",
        "#include <span>",
        "#include <string_view>",
        "namespace kf::catalogue {",
        "struct Entry { std::string_view context, original, translated; };",
        "struct Language { std::string_view code; std::span<const Entry> entries; };",
    ]
    names = []
    for language, catalogue in sorted(catalogues.items()):
        name = "entries_" + re.sub(r"[^A-Za-z0-9]", "_", language)
        names.append((language, name))
        keys = sorted((key for key in template if key[0] != WEB_CONTEXT),
                      key=lambda key: (key[0].encode(), key[1].encode()))
        lines.append(f"inline constexpr std::array<Entry, {len(keys)}> {name}{{{{")
        for context, text in keys:
            translated = catalogue[(context, text)][0]
            lines.append(f"    {{{cpp_quote(context)}, {cpp_quote(text)}, {cpp_quote(translated)}}},")
        lines.append("}};")
    lines.append(f"inline constexpr std::array<Language, {len(names)}> languages{{{{")
    for language, name in names:
        lines.append(f"    {{{cpp_quote(language)}, {name}}},")
    lines.append("}};")
    lines.append("}  // namespace kf::catalogue")
    text = "\n".join(lines) + "\n"
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(text, encoding="utf-8")


def write_page_script(template, catalogue_paths, out):
    texts = {}
    for path in catalogue_paths:
        texts[path.stem] = {text: translated for (context, text), (translated, _, _) in
                            sorted(read_po(path).items()) if context == WEB_CONTEXT}
    script = template.read_text(encoding="utf-8")
    marker = "/* page texts */{}"
    if marker not in script:
        raise SystemExit(f"{template}: no {marker} to fill in")
    out.write_text(script.replace(marker, json.dumps(texts, ensure_ascii=False, sort_keys=True)),
                   encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("action", choices=["pot", "build", "page"])
    parser.add_argument("--src", type=pathlib.Path)
    parser.add_argument("--pages", type=pathlib.Path, nargs="*", default=[])
    parser.add_argument("--web", type=pathlib.Path, nargs="*", default=[])
    parser.add_argument("--template", type=pathlib.Path)
    parser.add_argument("--pot", type=pathlib.Path)
    parser.add_argument("-o", "--out", type=pathlib.Path, required=True)
    parser.add_argument("--po", type=pathlib.Path, nargs="*", default=[])
    args = parser.parse_args()
    if args.action == "page":
        write_page_script(args.template, args.po, args.out)
        return 0

    code = all_entries(args)
    if args.action == "pot":
        write_pot(code, args.out)
        return 0
    template = set(read_po(args.pot))
    faults = template_faults(code, template)
    if faults:
        faults.append("make the template again: python3 po/catalogue.py pot --src src "
                      "--pages strings web/strings --web web/page -o po/kingfisher.pot")
    stale = template - set(code)
    for context, text in sorted(stale):
        print(f"{args.pot}: the code no longer uses {text!r}", file=sys.stderr)
    catalogues = {}
    for path in args.po:
        catalogue = read_po(path)
        faults += translation_faults(path, path.stem, template, catalogue)
        catalogues[path.stem] = catalogue
    if faults:
        for fault in faults:
            print(fault, file=sys.stderr)
        return 1
    write_table(catalogues, template, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
