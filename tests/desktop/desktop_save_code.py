#!/usr/bin/env python3
"""Progress carried between two desktop games through the real clipboard (Xvfb).

`lexitrail --import` gives the first game some progress and `--export` prints its code; EXPORT
in the first game's settings copies that code to the X clipboard; IMPORT in a second game with
its own save folder reads it, closing the dialog keeps that game's progress, and REPLACE takes
the first game's, as `--export` of the second folder then shows. Screenshots of the dialogs.

Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or ImageMagick, or no X server).
"""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_e2e import GameRun, expect, log, play_on_display  # noqa: E402


def command(args, env, *options):
    done = subprocess.run([args.game, *options], env=env, capture_output=True, text=True, timeout=30)
    return done.returncode, done.stdout, done.stderr


def settings(run, s):
    run.tap(s, "btnSettings")
    return run.wait_for("the settings", lambda s: s["panels"]["canvasSettings"])


def to_board(run):
    s = run.wait_for("the title screen", lambda s: s["scene"] == "TitleScene" and s["window"]["frames"] >= 1)
    run.tap(s, "btnPlay")
    s = run.wait_for("the home screen", lambda s: s["scene"] == "HomeScene")
    run.tap(s, "btnAnto")
    s = run.wait_for("the puzzle", lambda s: s["scene"] == "GameScene" and s["window"]["buttons"])
    time.sleep(0.3)
    s = run.state()
    if s["panels"]["canvasRequests"]:  # the first level's definition
        run.tap(s, "btnOK")
    return run.wait_for("the board", lambda s: s["touchAllowed"] and not s["panels"]["canvasRequests"])


def dialog_up(s):
    """The save code's dialog: its two buttons alone take clicks, and no other panel is up."""
    return (sorted(s["window"]["buttons"]) == ["btnClose", "btnOK"] and not any(s["panels"].values()))


def play(args, env, work):
    words = os.path.join(args.source, "tests", "data", "words")
    first, second = os.path.join(work, "first"), os.path.join(work, "second")
    os.makedirs(args.shots, exist_ok=True)

    # Progress for each game from the command line: the second's from its own first import.
    cli = args.cli
    seeds = {}
    for name, lines in (("first", "set CURRENT_LEVEL_0 6\nset TOTAL_COIN 305\n"),
                        ("second", "set CURRENT_LEVEL_2 9\nset GAME_TYPE 2\nset TOTAL_COIN 40\n")):
        store = os.path.join(work, name + ".db")
        subprocess.run([cli, "--store", store, "-"], input=lines, text=True, check=True,
                       capture_output=True)
        seeds[name] = subprocess.run([cli, "--store", store, "--export"], text=True, check=True,
                                     capture_output=True).stdout.strip()
    for folder, name in ((first, "first"), (second, "second")):
        code, out, err = command(args, env, "--data-dir", folder, "--import", seeds[name])
        expect(code == 0 and out.startswith("imported: "), "--import: exit %d\n%s%s" % (code, out, err))
    code, out, err = command(args, env, "--data-dir", first, "--export")
    expect(code == 0 and out.strip() == seeds["first"],
           "--export gives back the imported code: %r, not %r (%s)" % (out, seeds["first"], err))
    code, out, err = command(args, env, "--data-dir", second, "--import", seeds["first"][:-2])
    expect(code == 2 and "nothing was changed" in err, "a cut code: exit %d, %s" % (code, err))

    # EXPORT in the first game puts the code on the clipboard; it stays up while the second reads.
    one = GameRun(args.game, env, first, os.path.join(work, "one.json"), words, 7,
                  os.path.join(work, "one.log"))
    two = None
    try:
        s = settings(one, to_board(one))
        one.tap(s, "btnExport")
        s = one.wait_for("the export dialog", dialog_up)
        time.sleep(0.2)
        one.screenshot(s, os.path.join(args.shots, "save-code-export.png"))

        two = GameRun(args.game, env, second, os.path.join(work, "two.json"), words, 8,
                      os.path.join(work, "two.log"))
        s = settings(two, to_board(two))
        two.tap(s, "btnImport")
        s = two.wait_for("the import dialog", dialog_up)
        time.sleep(0.2)
        two.screenshot(s, os.path.join(args.shots, "save-code-import.png"))
        two.tap(s, "btnClose")
        s = two.wait_for("the dialog to close", lambda s: not dialog_up(s))
        expect(s["prefs"].get("CURRENT_LEVEL_2") == 9, "closing it kept the progress: %s" % s["prefs"])
        s = settings(two, two.wait_for("the board", lambda s: s["touchAllowed"]))
        two.tap(s, "btnImport")
        s = two.wait_for("the import dialog", dialog_up)
        two.tap(s, "btnOK")  # REPLACE
        s = two.wait_for("the home screen", lambda s: s["scene"] == "HomeScene")
        expect(s["prefs"].get("CURRENT_LEVEL_0") == 6 and s["prefs"].get("TOTAL_COIN") == 305
               and not s["prefs"].get("CURRENT_LEVEL_2"), "REPLACE took %s" % s["prefs"])
        expect(two.quit() == 0, "the second game's exit")
        two = None
        code, out, err = command(args, env, "--data-dir", second, "--export")
        expect(out.strip() == seeds["first"], "the second game now holds the first's progress: %s" % out)
    finally:
        one.quit()
        if two is not None:
            two.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the lexitrail program")
    parser.add_argument("--cli", required=True, help="lexitrail-cli, to make the codes")
    parser.add_argument("--source", required=True, help="the source tree (for the test word lists)")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    args = parser.parse_args()
    return play_on_display(("Xvfb", "xdotool", "import", "xwininfo"), "lexitrail-save-code-", play, args)


if __name__ == "__main__":
    sys.exit(main())
