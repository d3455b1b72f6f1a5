#!/usr/bin/env python3
"""The desktop game's refusals: each bad start is one clear message, a non-zero exit, and the
player's files left as they were. None of these needs a display: the game checks its options
before it starts SDL, and with no display its store's and configuration's refusals are still
the ones said (with a display the store opens after the window, which then goes first).
"""
import argparse
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="lexitrail-errors-")
    failures = []
    try:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["LEXITRAIL_NO_DIALOGS"] = "1"  # no message box may wait for a player here

        def run(*options):
            return subprocess.run([args.game, *options], env=env, capture_output=True, text=True,
                                  timeout=30)

        def check(name, done, code, *says):
            text = done.stdout + done.stderr
            if done.returncode != code:
                failures.append("%s: exit code %s, expected %s; output:\n%s" % (name, done.returncode, code, text))
            for words in says:
                if words not in text:
                    failures.append("%s: the output does not say %r:\n%s" % (name, words, text))

        # Someone else's file where the store would be: refused, named, untouched.
        foreign = os.path.join(work, "foreign")
        os.makedirs(foreign)
        store = os.path.join(foreign, "progress.db")
        content = b"my notes, not a game store\n" * 40
        with open(store, "wb") as f:
            f.write(content)
        check("foreign store", run("--data-dir", foreign), 3, store, "left as it was")
        with open(store, "rb") as f:
            if f.read() != content:
                failures.append("foreign store: the file was changed")
        if sorted(os.listdir(foreign)) != ["progress.db"]:
            failures.append("foreign store: files appeared beside it: %s" % os.listdir(foreign))

        # A damaged store (a real SQLite header, then garbage) is refused the same way.
        damaged = os.path.join(work, "damaged")
        os.makedirs(damaged)
        with open(os.path.join(damaged, "progress.db"), "wb") as f:
            f.write(b"SQLite format 3\x00" + b"\xff" * 2000)
        check("damaged store", run("--data-dir", damaged), 3, os.path.join(damaged, "progress.db"))

        # A save another game has open (it holds the lock on the file): refused, nothing written.
        busy = os.path.join(work, "busy")
        os.makedirs(busy)
        busy_store = os.path.join(busy, "progress.db")
        with open(busy_store, "wb") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            check("store open in another game", run("--data-dir", busy), 3, busy_store,
                  "has this save open")
        if os.path.getsize(busy_store) != 0 or sorted(os.listdir(busy)) != ["progress.db"]:
            failures.append("store open in another game: it was written to: %s" % os.listdir(busy))

        a_file = os.path.join(work, "a-file")
        with open(a_file, "w") as f:
            f.write("x")
        check("data folder is a file", run("--data-dir", a_file), 3, a_file, "not a folder")

        bad_ads = os.path.join(work, "ads.json")
        with open(bad_ads, "w") as f:
            f.write("{\"mobile_fill\": ")
        check("malformed ad behaviour", run("--data-dir", os.path.join(work, "d1"), "--ads", bad_ads),
              2, bad_ads)
        check("missing ad behaviour", run("--ads", os.path.join(work, "none.json")), 2, "none.json")
        check("missing word lists", run("--words", os.path.join(work, "nowords")), 2,
              "--words: " + os.path.join(work, "nowords") + ": is not a folder")
        check("unwritable recording", run("--record", os.path.join(work, "no", "dir", "s.txt")), 2,
              "--record")

        # The files written besides the store may never be the store: each is refused before
        # anything is written, and the save is left byte for byte as it was.
        kept = os.path.join(work, "kept")
        os.makedirs(kept)
        saved = os.path.join(kept, "progress.db")
        subprocess.run([args.game, "--data-dir", kept], env=env, capture_output=True, timeout=30)
        with open(saved, "rb") as f:
            before = f.read()
        os.symlink(saved, os.path.join(kept, "link-to-save"))
        for option, target, says in [
                ("--record", saved, "is the saved progress"),
                ("--state-file", saved, "is the saved progress"),
                ("--record", os.path.join(kept, "link-to-save"), "is the saved progress"),
                ("--record", "/dev/full", "is not a regular file (a character device)"),
                ("--state-file", "/dev/full", "is not a regular file (a character device)"),
                ("--state-file", kept, "is a folder")]:
            check("%s %s" % (option, target), run("--data-dir", kept, option, target), 2,
                  option + ": " + target + ": " + says)
            with open(saved, "rb") as f:
                if f.read() != before:
                    failures.append("%s %s: the save was changed" % (option, target))
        # An empty value names nothing: it is refused, not taken as the default.
        for option in ("--data-dir", "--words", "--ads", "--state-file", "--record"):
            check("empty " + option, run(option, ""), 2, option + ": the value is empty")
        check("bad window size", run("--window", "wide"), 2, "--window")
        check("help", run("--help"), 0, "--data-dir", "--record")

        # No display at all: one line saying so, not a window nobody can see.
        done = run("--data-dir", os.path.join(work, "d2"))
        if done.returncode != 1 or "display" not in (done.stdout + done.stderr).lower():
            failures.append("no display: exit %s:\n%s%s" % (done.returncode, done.stdout, done.stderr))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f, flush=True)
    if not failures:
        print("PASS", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
