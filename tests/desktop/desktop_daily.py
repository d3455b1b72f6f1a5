#!/usr/bin/env python3
"""Desktop daily puzzle: the same date gives the same board as the driver's, whatever the seed.

The game, started under Xvfb with --date and one seed, opens DAILY from the home screen; its
state file's word, caption and board must be those lexitrail-cli shows for the same date with
another seed.
"""

import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_e2e import GameRun, expect, play_on_display  # noqa: E402

DATE = "2026-12-30"


def driver_daily(args, words):
    """The driver's caption, daily state and board for DATE, with a seed of its own."""
    script = "tap btnPlay\ntap btnDaily\ndump caption\ndump daily\ndump board\n"
    done = subprocess.run([args.cli, "--seed", "3", "--words", words, "--date", DATE, "-"],
                          input=script, capture_output=True, text=True, timeout=60)
    expect(done.returncode == 0, "lexitrail-cli failed:\n%s%s" % (done.stdout, done.stderr))
    found = {}
    for line in done.stdout.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[0] == "state":
            found[parts[1]] = json.loads(parts[2])
    expect(set(found) == {"caption", "daily", "board"}, "the driver's dumps: %s" % done.stdout)
    return found


def play(args, env, work):
    words = os.path.join(args.source, "tests", "data", "words")
    want = driver_daily(args, words)
    run = GameRun(args.game, env, os.path.join(work, "data"), os.path.join(work, "state.json"),
                  words, 11, os.path.join(work, "run.log"), ["--date", DATE])
    try:
        s = run.wait_for("the title screen",
                         lambda s: s["scene"] == "TitleScene" and s["window"]["frames"] >= 1)
        run.tap(s, "btnPlay")
        s = run.wait_for("the home screen", lambda s: s["scene"] == "HomeScene")
        run.tap(s, "btnDaily")
        s = run.wait_for("the daily's board", lambda s: s["scene"] == "GameScene" and s["board"])
        expect(s["caption"] == want["caption"],
               "the desktop's caption %r, the driver's %r" % (s["caption"], want["caption"]))
        for key in ("day", "type", "level"):
            expect(s["daily"][key] == want["daily"][key], "the desktop's daily %s is %r, the "
                   "driver's %r" % (key, s["daily"][key], want["daily"][key]))
        expect(s["board"] == want["board"],
               "the desktop's board %s, the driver's %s" % (s["board"], want["board"]))
        expect(run.quit() == 0, "the game's exit; its log:\n%s" % run.log())
    finally:
        run.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the lexitrail program")
    parser.add_argument("--cli", required=True, help="lexitrail-cli, for the driver's board")
    parser.add_argument("--source", required=True, help="the source tree (for the test word lists)")
    args = parser.parse_args()
    return play_on_display(("Xvfb", "xdotool"), "lexitrail-daily-", play, args)


if __name__ == "__main__":
    sys.exit(main())
