#!/usr/bin/python3
"""Cuts the game's font down to the characters the game draws, for the web page.

    subset_font.py FONT.ttf OUT.woff2|OUT.ttf TEXTS...

The characters kept: printable ASCII (every text the program writes itself: numbers, coin
counts, captions, notices), the replacement character (drawn for broken UTF-8), and every
character of the TEXTS (files, or folders read through for their .json, .txt, .cpp and .h
files: the scenes, the configuration, the word lists and their meanings, the texts in the
code), so a new meaning brings its letters with it. A character the font lacks is said, with the file and line it is on; the page
then draws it in the browser's fallback font, as the desktop draws its missing box.

OUT's extension picks the format: .woff2 (needs Python's brotli) or .ttf. Needs fontTools
(Debian's python3-fonttools; scripts/install-deps installs it).
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_EXTENSIONS = (".json", ".txt", ".cpp", ".h")


def text_files(paths):
    for p in paths:
        if os.path.isdir(p):
            for folder, dirs, files in os.walk(p):
                dirs.sort()
                for name in sorted(files):
                    if name.endswith(TEXT_EXTENSIONS):
                        yield os.path.join(folder, name)
        else:
            yield p


def wanted_characters(paths):
    """The characters to keep, and where each one not in ASCII was first seen."""
    chars = {chr(c): None for c in range(0x20, 0x7F)}
    chars["\ufffd"] = None
    for path in text_files(paths):
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                for ch in line:
                    if ch not in chars and ch.isprintable():
                        chars[ch] = f"{path}:{number}"
    return chars


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    font_path, out_path, texts = argv[1], argv[2], argv[3:]
    flavor = {".woff2": "woff2", ".ttf": None}.get(os.path.splitext(out_path)[1])
    if flavor is None and not out_path.endswith(".ttf"):
        sys.stderr.write(f"subset_font: {out_path}: the output must end in .woff2 or .ttf\n")
        return 2
    for t in texts:
        if not os.path.exists(t):
            sys.stderr.write(f"subset_font: {t}: no such file or folder\n")
            return 1
    chars = wanted_characters(texts)
    font = TTFont(font_path)
    have = font.getBestCmap()
    for ch, where in chars.items():
        if ord(ch) not in have:
            print(f"subset_font: {where or 'the game'}: U+{ord(ch):04X} {ch!r} is not in "
                  f"{font_path}; the page draws it in a fallback font", file=sys.stderr)
    options = subset.Options()
    options.flavor = flavor
    options.layout_features = []       # the game draws unkerned, without ligatures
    options.hinting = True             # the canvas draws small texts hinted
    options.name_IDs = ["*"]           # the licence and the font's names stay with it
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars if ord(c) in have])
    subsetter.subset(font)
    tmp = out_path + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, out_path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
