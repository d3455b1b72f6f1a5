#!/usr/bin/python3
"""Every text the game can draw has its glyphs in the font the web page ships.

    font_covers_texts.py WEB_DIR SOURCE_DIR

Reads the font index.html names (its @font-face), and the game's texts from SOURCE_DIR: every
string in the JSON of assets/ and scenes/, every field of the word lists and their meanings,
and every string literal in game/. Says each character the font lacks, with where it is, and
fails when there is one.
"""
import json
import os
import re
import sys

from fontTools.ttLib import TTFont

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def json_strings(value, where):
    if isinstance(value, str):
        yield where, value
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from json_strings(v, f"{where}[{i}]")
    elif isinstance(value, dict):
        for k, v in value.items():
            yield from json_strings(v, f"{where}/{k}")


def texts(source):
    for top in ("assets", "scenes", "game"):
        for folder, dirs, files in os.walk(os.path.join(source, top)):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(folder, name)
                shown = os.path.relpath(path, source)
                if name.endswith(".json"):
                    with open(path, encoding="utf-8") as f:
                        yield from json_strings(json.load(f), shown + ":")
                elif name.endswith(".txt"):
                    with open(path, encoding="utf-8") as f:
                        for number, line in enumerate(f, 1):
                            yield f"{shown}:{number}", line.rstrip("\n").replace("\t", " ")
                elif name.endswith((".cpp", ".h")):
                    with open(path, encoding="utf-8") as f:
                        for number, line in enumerate(f, 1):
                            if line.lstrip().startswith(("//", "#include")):
                                continue
                            for m in LITERAL.finditer(line):
                                yield f"{shown}:{number}", m.group(1)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    web, source = argv[1], argv[2]
    with open(os.path.join(web, "index.html"), encoding="utf-8") as f:
        m = re.search(r'@font-face\s*{[^}]*url\("([^"]+)"\)', f.read())
    if not m:
        print(f"{web}/index.html names no font in an @font-face")
        return 1
    font = os.path.join(web, m.group(1))
    cmap = TTFont(font).getBestCmap()
    missing = []
    count = 0
    for where, text in texts(source):
        count += 1
        for ch in sorted(set(text)):
            if ch.isprintable() and ord(ch) not in cmap:
                missing.append(f"{where}: U+{ord(ch):04X} {ch!r} is not in {m.group(1)}")
    for line in missing[:40]:
        print(line)
    if missing:
        print(f"{len(missing)} characters of the game's texts are missing from the page's font")
        return 1
    print(f"{m.group(1)} ({len(cmap)} characters) has every character of {count} texts")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
