#!/usr/bin/env python3
"""What the player sees and hears of their own actions, in the real desktop window (Xvfb).

Plays the first antonym level with the real pointer: the progress under each game type at home,
the balance in the coin offer and beside the hint button with the +200 of a watched video, a
wrong word (its look while it shakes), the right word (the solved trail), and the sound toggle
in the settings, saved on disk and silencing the clicks. Screenshots of each are saved.

Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or ImageMagick, or no X server).
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_e2e import Failure, GameRun, ad_takes_presses, drag_points, expect, log, play_on_display, read_store  # noqa: E402


def drag(run, s, cells):
    """Presses on the first cell, moves through the others and lets go, all with the real mouse,
    once the board takes presses (a board the closed video uncovered takes none for a moment)."""
    if s["inputBlocked"] is not None:
        s = run.wait_for("the board to take presses", lambda s: s["inputBlocked"] is None)
    centres = [s["window"]["cells"]["btn_%d_%d" % (r, c)] for r, c in cells]
    points = drag_points(centres) if len(centres) > 1 else centres
    x, y = run.to_screen(s, *points[0])
    run.xdo("mousemove", "--sync", x, y)
    run.xdo("mousedown", "1")
    moves = []
    for px, py in points[1:]:
        moves += ["mousemove", *run.to_screen(s, px, py)]
    if moves:
        run.xdo(*moves)
    run.xdo("mouseup", "1")


def play(args, env, work):
    data_dir = os.path.join(work, "data")
    shots = args.shots
    os.makedirs(shots, exist_ok=True)
    words = os.path.join(args.source, "tests", "data", "words")
    run = GameRun(args.game, env, data_dir, os.path.join(work, "state.json"), words, 7,
                  os.path.join(work, "run.log"))
    try:
        s = run.wait_for("the title screen", lambda s: s["scene"] == "TitleScene" and s["window"]["frames"] >= 1)
        run.tap(s, "btnPlay")
        s = run.wait_for("the home screen", lambda s: s["scene"] == "HomeScene")
        time.sleep(0.3)
        run.screenshot(s, os.path.join(shots, "home-progress.png"))
        run.tap(s, "btnAnto")
        s = run.wait_for("the definition", lambda s: s["scene"] == "GameScene" and s["panels"]["canvasRequests"])
        run.tap(s, "btnOK")
        s = run.wait_for("the board", lambda s: not s["panels"]["canvasRequests"] and s["touchAllowed"])
        expect(s["coins"] == "0", "the heads-up display shows %r coins" % s["coins"])

        # No coins: the hint button offers a video, with the balance in the dialog.
        run.tap(s, "btnHint")
        s = run.wait_for("the coin offer", lambda s: s["panels"]["canvasRequests"])
        expect(s["request"]["title"] == "NOT ENOUGH COIN!", "offer: %s" % s["request"])
        time.sleep(0.2)
        run.screenshot(s, os.path.join(shots, "coin-offer.png"))
        run.tap(s, "btnOK")
        s = run.wait_for("the rewarded video", lambda s: s["showing"] is not None, timeout=5)
        s = run.wait_for("the video's end and its pay", lambda s: s["showing"] is None and s["coins"] == "200",
                         timeout=10)
        time.sleep(0.15)
        run.screenshot(s, os.path.join(shots, "coins-float.png"))

        # A wrong word: the first letter alone.
        path = s["answerPath"]
        expect(len(path) >= 2, "answer path too short: %s" % path)
        s = run.wait_for("the board after the video", lambda s: s["touchAllowed"])
        drag(run, s, path[:1])
        s = run.wait_for("the wrong look", lambda s: s["feedback"] == "wrong", timeout=3)
        run.screenshot(s, os.path.join(shots, "answer-wrong.png"))
        s = run.wait_for("the wrong look to clear", lambda s: s["feedback"] is None, timeout=3)
        expect(s["selection"] == [] and s["linesVisible"] == 0, "a wrong word left %s" % s["selection"])

        # The right word: the solved trail until the panel opens.
        drag(run, s, path)
        s = run.wait_for("the solved trail", lambda s: s["feedback"] == "right", timeout=3)
        time.sleep(0.3)
        run.screenshot(s, os.path.join(shots, "answer-right.png"))
        s = run.wait_for("the level-complete panel", lambda s: s["panels"]["canvasSuccess"], timeout=6)
        try:
            s = run.wait_for("the interstitial", ad_takes_presses, timeout=3)
            run.click_rect(s, s["window"]["adClose"])
            s = run.wait_for("the interstitial to close", lambda s: s["showing"] is None)
        except Failure:
            pass
        s = run.wait_for("the panel", lambda s: s["panels"]["canvasSuccess"])
        expect(s["coins"] == "205", "after the level the heads-up display shows %r" % s["coins"])
        # Presses reach the game again 0.3 s after an ad closes; the state lists the buttons then.
        s = run.wait_for("presses to reach the game again",
                         lambda s: s["inputBlocked"] is None and s["window"]["buttons"])
        run.tap(s, "btnNext")

        # The sound toggle: saved on disk, and the clicks stop.
        s = run.wait_for("level 2", lambda s: s["caption"] == "ANTONYMS-LEVEL 2/344" and s["touchAllowed"])
        run.tap(s, "btnSettings")
        s = run.wait_for("the settings", lambda s: s["panels"]["canvasSettings"])
        clicks = s["clicks"]
        run.tap(s, "btnSound")
        s = run.wait_for("the sound off", lambda s: s["prefs"].get("SOUND_OFF") == 1)
        time.sleep(0.2)
        run.screenshot(s, os.path.join(shots, "settings-sound.png"))
        store = read_store(os.path.join(data_dir, "progress.db"))
        expect(store.get("SOUND_OFF") == 1, "store on disk: %s" % store)
        run.tap(s, "btnClose")
        s = run.wait_for("the settings to close", lambda s: not s["panels"]["canvasSettings"])
        expect(s["clicks"] == clicks, "clicks went from %d to %d with the sound off" % (clicks, s["clicks"]))
        code = run.quit()
        expect(code == 0, "the game exited with code %s; its log:\n%s" % (code, run.log()))
        errors = [l for l in run.log().splitlines() if l.startswith("[error]")]
        expect(not errors, "the run logged errors: %s" % errors)
    finally:
        run.kill()
    log("screenshots in " + shots)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the lexitrail program")
    parser.add_argument("--source", required=True, help="the source tree (for the test word lists)")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    args = parser.parse_args()
    return play_on_display(("Xvfb", "xdotool", "import"), "lexitrail-feedback-", play, args)


if __name__ == "__main__":
    sys.exit(main())
