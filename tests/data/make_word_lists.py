#!/usr/bin/env python3
"""Writes the test word lists in tests/data/words/ and tests/data/words_case/.

The game refuses a list that does not hold exactly its type's number of levels, so each test list
starts with the few levels the tests and the driver's expected outputs are written against, then
goes on with the shipped list's levels from there to the type's count. words_case/ holds the
same lists beside meanings files of its own (for the meanings tests). Run it again after
changing the first lines below; the shipped lists only fill the rest.
"""
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
# The game's level counts, as its saved progress defines them.
PROGRESS = ROOT / "game" / "progress" / "progress.h"
_counts = re.search(r"\bmaxLevels\s*=\s*\{\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\}", PROGRESS.read_text())
assert _counts, f"{PROGRESS}: no maxLevels = {{antonyms, homophones, synonyms}}"
LEVELS = dict(zip(("antonyms", "homophones", "synonyms"), map(int, _counts.groups())))
FIRST = {
    "antonyms": ["bad-good", "hot-cold", "up-down"],
    "homophones": ["two-too", "sea-see", "flour-flower"],
    "synonyms": ["last-final", "big-large", "quick-fast"],
}

for kind, count in LEVELS.items():
    shipped = (ROOT / "assets" / "words" / f"{kind}.txt").read_text().splitlines()
    lines = FIRST[kind] + shipped[len(FIRST[kind]):count]
    assert len(lines) == count, f"{kind}: the shipped list holds fewer than {count} levels"
    for folder in ("words", "words_case"):
        (ROOT / "tests" / "data" / folder / f"{kind}.txt").write_text("\n".join(lines) + "\n")
