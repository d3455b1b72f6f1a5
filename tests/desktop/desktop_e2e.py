#!/usr/bin/env python3
"""End-to-end test of the desktop game in a real X server (Xvfb).

Starts the game with a fresh data folder and a fixed seed, moves the real mouse pointer with
xdotool through the title, home and antonyms screens, closes the definition, drags through the
answer's cells, takes the level-complete panel's next button, checks the caption and the SQLite
store on disk, quits, starts again and checks that the progress was kept, plays the next level
by keyboard only and the one after in the smallest window by single taps (the settings' switch,
clicks on the cells, TRY). Screenshots of every screen are saved along the way. With --cli, the session the window recorded (--record) is
replayed by the headless driver, which must reach the same state.

Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or ImageMagick, or no X server).
"""
import argparse
import json
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

SKIP = 77
SCREEN = (700, 1000)  # the virtual X screen; the 450 x 800 window sits inside it


class Failure(Exception):
    pass


def log(message):
    print(message, flush=True)


class XServer:
    def __init__(self):
        self.proc = None
        self.display = None

    def start(self):
        read_fd, write_fd = os.pipe()
        try:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % SCREEN,
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except OSError:
            return False
        finally:
            os.close(write_fd)
        number = b""
        deadline = time.time() + 10
        while time.time() < deadline and not number.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        if not number.strip():
            self.stop()
            return False
        self.display = ":" + number.decode().strip()
        return True

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()


class GameRun:
    """One run of the game, read through its state file."""

    def __init__(self, game, env, data_dir, state_file, words, seed, log_file, extra=(),
                 window="450x800"):
        self.state_file = state_file
        if os.path.exists(state_file):
            os.remove(state_file)
        self.log_file = log_file
        self.out = open(log_file, "w")
        self.proc = subprocess.Popen(
            [game, "--data-dir", data_dir, "--seed", str(seed), "--words", words,
             "--window", window, "--state-file", state_file, *extra],
            env=env, stdout=self.out, stderr=subprocess.STDOUT)
        self.env = env

    def state(self):
        try:
            with open(self.state_file) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def wait_for(self, what, check, timeout=10.0):
        deadline = time.time() + timeout
        state = None
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise Failure("the game exited (code %s) while waiting for %s; its log:\n%s"
                              % (self.proc.returncode, what, self.log()))
            state = self.state()
            if state is not None:
                try:
                    if check(state):
                        return state
                except (KeyError, TypeError, IndexError):
                    pass
            time.sleep(0.05)
        raise Failure("timed out waiting for %s; last state:\n%s" % (what, json.dumps(state)[:3000]))

    def log(self):
        if not self.out.closed:
            self.out.flush()
        with open(self.log_file) as f:
            return f.read()

    def xdo(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True)

    def to_screen(self, state, x, y):
        wx, wy = state["window"]["position"]
        return int(round(wx + x)), int(round(wy + y))

    def button(self, state, name):
        """The button whose path ends with `name`: its rectangle in window coordinates."""
        buttons = state["window"]["buttons"]
        matches = [p for p in buttons if p == name or p.endswith("/" + name)]
        if len(matches) != 1:
            raise Failure("expected one tappable button named %s, found %s in %s"
                          % (name, matches, sorted(buttons)))
        return buttons[matches[0]]

    def click_rect(self, state, rect):
        x, y = self.to_screen(state, rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)
        self.xdo("mousemove", "--sync", x, y)
        self.xdo("click", "1")

    def tap(self, state, name):
        # A new screen takes no press for its first 0.3 s; a player's click comes after that.
        blocked = state.get("inputBlocked")
        if blocked is not None and "appeared" in blocked:
            state = self.wait_for("the new screen to take presses before tapping %s" % name,
                                  lambda s: s["inputBlocked"] is None or "appeared" not in s["inputBlocked"])
        self.click_rect(state, self.button(state, name))

    def focus(self):
        """Gives the game's window the keyboard."""
        ids = subprocess.run(["xdotool", "search", "--pid", str(self.proc.pid)],
                             env=self.env, capture_output=True, text=True).stdout.split()
        for wid in ids:
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], env=self.env)

    def keys(self, *names):
        """Presses and releases each key in turn, as a player at the keyboard."""
        if names:
            self.xdo("key", "--delay", "40", *names)

    def screenshot(self, state, path):
        wx, wy = state["window"]["position"]
        w, h = state["window"]["size"]
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, wx, wy),
                        "+repage", path], env=self.env, check=True)

    def quit(self):
        """Closes the game the way a player would and waits for it to end."""
        if self.proc.poll() is None:
            try:
                ids = subprocess.run(["xdotool", "search", "--pid", str(self.proc.pid)],
                                     env=self.env, capture_output=True, text=True).stdout.split()
                for wid in ids:
                    subprocess.run(["xdotool", "windowfocus", "--sync", wid], env=self.env)
                subprocess.run(["xdotool", "key", "ctrl+q"], env=self.env)
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                # SDL turns a termination request into the same quit event.
                self.proc.send_signal(signal.SIGTERM)
                self.proc.wait(5)
        self.out.close()
        return self.proc.returncode

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if not self.out.closed:
            self.out.close()


def game_display(tools):
    """A private X server and the environment that points the game at it; (None, None), after
    saying why, when one of the tools or the server is missing."""
    for tool in tools:
        if shutil.which(tool) is None:
            log("SKIP: %s is not installed (scripts/install-deps installs it)" % tool)
            return None, None
    server = XServer()
    if not server.start():
        log("SKIP: no X server could be started")
        return None, None
    env = dict(os.environ, DISPLAY=server.display)
    env.pop("WAYLAND_DISPLAY", None)
    env["SDL_VIDEODRIVER"] = "x11"
    env["LEXITRAIL_NO_DIALOGS"] = "1"  # a start-up message box would wait for a player
    return server, env


def play_on_display(tools, prefix, play, args, keep=False):
    """Runs play(args, env, work) against a private X server in a new work folder, which is
    removed after unless `keep`; returns the test's exit code (SKIP when a tool or the server is
    missing)."""
    server, env = game_display(tools)
    if server is None:
        return SKIP
    work = tempfile.mkdtemp(prefix=prefix)
    try:
        play(args, env, work)
        log("PASS")
        return 0
    except Failure as e:
        log("FAIL: %s" % e)
        return 1
    finally:
        server.stop()
        if keep:
            log("work folder kept: " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


def ad_takes_presses(state):
    """A full-screen ad is up and has been for long enough to take a press (half a second)."""
    return state["showing"] is not None and "appeared" not in (state["inputBlocked"] or "")


def drag_points(points, step=6.0):
    """Window positions from the first point through each following one, at most `step` apart."""
    out = [points[0]]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = max(1, int(((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5 / step))
        for i in range(1, n + 1):
            out.append((x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n))
    return out


def read_store(path):
    con = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        return dict(con.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        con.close()


def check_replay(args, record, words, final):
    """The recorded session, replayed by the headless driver, reaches the window's last state."""
    with open(record) as f:
        script = f.read()
    expect("tap btnPlay" in script and "release" in script and "ad close" in script,
           "the recording misses events:\n" + script)
    waited = sum(float(line.split()[1]) for line in script.splitlines() if line.startswith("wait "))
    rest = final["time"] - waited
    script += ("wait %.6f\n" % rest if rest > 0 else "") + "dump\n"
    w, h = final["window"]["viewport"][2:]
    done = subprocess.run([args.cli, "--seed", "7", "--screen", "%dx%d" % (w, h), "--dpi", "0",
                           "--words", words, "-"], input=script, capture_output=True, text=True)
    expect(done.returncode == 0, "the replay failed:\n%s%s" % (done.stdout, done.stderr))
    dumps = [l[len("state "):] for l in done.stdout.splitlines() if l.startswith("state ")]
    expect(dumps, "the replay printed no state:\n" + done.stdout)
    replayed = json.loads(dumps[-1])
    wanted = {k: v for k, v in final.items() if k not in ("window", "time")}
    got = {k: v for k, v in replayed.items() if k not in ("window", "time")}
    differ = sorted(k for k in set(wanted) | set(got) if wanted.get(k) != got.get(k))
    expect(not differ, "the replay differs in %s:\nwindow: %s\nreplay: %s\nscript:\n%s"
           % (differ, {k: wanted.get(k) for k in differ}, {k: got.get(k) for k in differ}, script))


def check_partial_repaint(run, state, work):
    """During the drag the window repainted only what changed; a whole repaint (a window move
    asks for one) must leave exactly the same picture."""
    partial = os.path.join(work, "partial.png")
    whole = os.path.join(work, "whole.png")
    run.screenshot(state, partial)
    frames = state["window"]["frames"]
    ids = subprocess.run(["xdotool", "search", "--pid", str(run.proc.pid)], env=run.env,
                         capture_output=True, text=True).stdout.split()
    expect(ids, "no window of the game found")
    x, y = state["window"]["position"]
    run.xdo("windowmove", "--sync", ids[0], x + 1, y)
    run.xdo("windowmove", "--sync", ids[0], x, y)
    s = run.wait_for("a whole repaint", lambda s: s["window"]["frames"] > frames and
                     s["window"]["position"] == [x, y])
    time.sleep(0.3)
    run.screenshot(s, whole)
    diff = subprocess.run(["compare", "-metric", "AE", partial, whole, os.devnull],
                          env=run.env, capture_output=True, text=True)
    expect(diff.stderr.strip().split()[:1] == ["0"],
           "the repainted parts differ from a whole repaint in %s pixels" % diff.stderr.strip())


def expect(condition, message):
    if not condition:
        raise Failure(message)


def play(args, env, work):
    data_dir = os.path.join(work, "data")
    state_file = os.path.join(work, "state.json")
    shots = args.shots
    os.makedirs(shots, exist_ok=True)
    words = os.path.join(args.source, "tests", "data", "words")
    record = os.path.join(work, "session.txt")
    run = GameRun(args.game, env, data_dir, state_file, words, 7, os.path.join(work, "run1.log"),
                  ["--record", record])
    try:
        s = run.wait_for("the title screen", lambda s: s["scene"] == "TitleScene" and s["window"]["frames"] >= 1)
        expect(os.path.isdir(data_dir), "the data folder was not created")
        time.sleep(0.3)
        run.screenshot(s, os.path.join(shots, "title.png"))
        run.tap(s, "btnPlay")

        s = run.wait_for("the home screen", lambda s: s["scene"] == "HomeScene")
        expect(s["clicks"] >= 1, "the play button made no click sound")
        run.screenshot(s, os.path.join(shots, "home.png"))
        run.tap(s, "btnAnto")

        s = run.wait_for("the definition dialog on the first antonym level",
                         lambda s: s["scene"] == "GameScene" and s["panels"]["canvasRequests"])
        expect(s["caption"] == "ANTONYMS-LEVEL 1/344", "caption: %r" % s["caption"])
        expect(s["prefs"].get("GAME_TYPE") == 0, "the game type was not saved: %s" % s["prefs"])
        expect(not s["touchAllowed"], "the heads-up buttons are not locked under the dialog")
        run.screenshot(s, os.path.join(shots, "request.png"))
        run.tap(s, "btnOK")

        s = run.wait_for("the definition to close",
                         lambda s: not s["panels"]["canvasRequests"] and s["touchAllowed"])
        run.tap(s, "btnSettings")
        s = run.wait_for("the settings panel", lambda s: s["panels"]["canvasSettings"])
        expect(s["settingsCoins"] == "0", "settings show %r coins" % s["settingsCoins"])
        run.screenshot(s, os.path.join(shots, "settings.png"))
        run.tap(s, "btnClose")
        s = run.wait_for("the settings to close", lambda s: not s["panels"]["canvasSettings"])

        # Drag the real pointer through the answer's cells, centre to centre.
        path = s["answerPath"]
        cells = s["window"]["cells"]
        expect(len(path) >= 2, "answer path too short: %s" % path)
        centres = [cells["btn_%d_%d" % (r, c)] for r, c in path]
        half = max(2, len(centres) // 2 + 1)
        first = drag_points(centres[:half])
        rest = drag_points(centres[half - 1:])[1:]
        x, y = run.to_screen(s, *first[0])
        run.xdo("mousemove", "--sync", x, y)
        run.xdo("mousedown", "1")
        moves = []
        for px, py in first[1:]:
            moves += ["mousemove", *run.to_screen(s, px, py)]
        run.xdo(*moves)
        s = run.wait_for("the selection to follow the drag", lambda s: len(s["selection"]) == half)
        expect(s["selection"] == path[:half], "selected %s, expected %s" % (s["selection"], path[:half]))
        expect(s["linesVisible"] == half - 1, "%d lines for %d cells" % (s["linesVisible"], half))
        run.screenshot(s, os.path.join(shots, "puzzle-drag.png"))
        check_partial_repaint(run, s, work)
        moves = []
        for px, py in rest:
            moves += ["mousemove", *run.to_screen(s, px, py)]
        if moves:
            run.xdo(*moves)
        run.wait_for("the whole answer selected", lambda s: s["selection"] == path)
        run.xdo("mouseup", "1")

        s = run.wait_for("the level-complete panel", lambda s: s["panels"]["canvasSuccess"], timeout=6)
        expect(not s["touchAllowed"], "the heads-up buttons are not locked after the answer")
        # The interstitial follows the panel; close it with its close button.
        try:
            s = run.wait_for("the interstitial", ad_takes_presses, timeout=3)
            expect(s["window"]["adClose"] is not None, "the full-screen ad offers no close button")
            run.screenshot(s, os.path.join(shots, "interstitial.png"))
            run.click_rect(s, s["window"]["adClose"])
            s = run.wait_for("the interstitial to close", lambda s: s["showing"] is None)
        except Failure:
            s = run.state()
            expect(s["showing"] is None, "a full-screen ad is still up")
        s = run.wait_for("the panel after the ad", lambda s: s["panels"]["canvasSuccess"])
        run.screenshot(s, os.path.join(shots, "level-complete.png"))
        # For a moment after an ad closes, presses do not reach the game, and the state lists no
        # button until they do.
        s = run.wait_for("presses to reach the game again",
                         lambda s: s["inputBlocked"] is None and s["window"]["buttons"])
        run.tap(s, "btnNext")

        s = run.wait_for("level 2", lambda s: s["scene"] == "GameScene" and
                         s["caption"] == "ANTONYMS-LEVEL 2/344" and not s["panels"]["canvasSuccess"])
        store = read_store(os.path.join(data_dir, "progress.db"))
        expect(store.get("CURRENT_LEVEL_0") == 1, "store on disk: %s" % store)
        expect(store.get("TOTAL_COIN") == 5, "store on disk: %s" % store)
        # The banner comes up four seconds into the level when the board leaves room for it.
        try:
            s = run.wait_for("the banner", lambda s: s["banner"]["shown"], timeout=7)
        except Failure:
            s = run.state()
        time.sleep(0.3)
        run.screenshot(s, os.path.join(shots, "puzzle.png"))
        s = run.state()
        code = run.quit()
        expect(code == 0, "the game exited with code %s; its log:\n%s" % (code, run.log()))
        first_log = run.log()
        # The terminal has warnings and errors only (no --verbose); the log's file beside the
        # store has every line, the level's given word and answer among them.
        info = [l for l in first_log.splitlines() if l.startswith("[info]")]
        expect(not info, "without --verbose the terminal showed information lines: %s" % info[:3])
        with open(os.path.join(data_dir, "lexitrail.log")) as f:
            kept = f.read()
        expect(re.search(r"^\[info\] \S.* - \S.*$", kept, re.M),
               "the log file lacks the level's line:\n" + kept)
        if args.cli:
            check_replay(args, record, words, s)
    finally:
        run.kill()

    # A second run on the same data folder starts where the first one stopped, and is played
    # with the keyboard only: Enter plays, an arrow and Enter choose the antonyms, then the
    # level by cursor, Space and Enter; Escape closes the interstitial, Enter takes NEXT.
    run = GameRun(args.game, env, data_dir, state_file, words, 8, os.path.join(work, "run2.log"))
    try:
        s = run.wait_for("the title screen again", lambda s: s["scene"] == "TitleScene")
        expect(s["prefs"].get("CURRENT_LEVEL_0") == 1 and s["prefs"].get("TOTAL_COIN") == 5,
               "the saved progress was not read back: %s" % s["prefs"])
        run.focus()
        run.keys("Return")
        s = run.wait_for("the home screen again", lambda s: s["scene"] == "HomeScene")
        run.keys("Down", "Return")
        s = run.wait_for("level 2 kept", lambda s: s["scene"] == "GameScene" and s["caption"] != "")
        expect(s["caption"] == "ANTONYMS-LEVEL 2/344", "after a restart the caption is %r" % s["caption"])
        expect(not s["panels"]["canvasRequests"], "the definition opened again past the first level")
        path = s["answerPath"]
        run.keys("Right")  # shows the cursor on the centre cell
        s = run.wait_for("the keyboard cursor", lambda s: s["keyCursor"] == [2, 2])
        at = [2, 2]
        for i, (r, c) in enumerate(path):
            moves = (["Down"] * max(r - at[0], 0) + ["Up"] * max(at[0] - r, 0) +
                     ["Right"] * max(c - at[1], 0) + ["Left"] * max(at[1] - c, 0))
            run.keys(*(moves + ["space"]))
            at = [r, c]
            s = run.wait_for("the pick of %s" % [r, c], lambda s, n=i + 1: len(s["selection"]) == n)
            if i == len(path) // 2:
                run.keys("BackSpace")
                run.wait_for("the last pick dropped", lambda s, n=i: len(s["selection"]) == n)
                run.keys("space")
                s = run.wait_for("the pick again", lambda s, n=i + 1: len(s["selection"]) == n)
                time.sleep(0.2)
                run.screenshot(s, os.path.join(shots, "puzzle-keys.png"))
        expect(s["selection"] == path, "picked %s, expected %s" % (s["selection"], path))
        run.keys("Return")
        s = run.wait_for("the level-complete panel", lambda s: s["panels"]["canvasSuccess"], timeout=6)
        try:
            s = run.wait_for("the interstitial", ad_takes_presses, timeout=3)
            run.keys("Escape")
            s = run.wait_for("the interstitial to close", lambda s: s["showing"] is None)
        except Failure:
            s = run.state()
            expect(s["showing"] is None, "a full-screen ad is still up")
        # RATE with no browser: the game says so on screen and in its log.
        s = run.wait_for("presses to reach the game again",
                         lambda s: s["inputBlocked"] is None and s["window"]["buttons"])
        run.tap(s, "btnRate")
        s = run.wait_for("the no-browser notice", lambda s: s["notice"] is not None)
        expect(s["notice"] == "NO WEB BROWSER TO OPEN THE STORE PAGE", "notice: %r" % s["notice"])
        time.sleep(0.2)
        run.screenshot(s, os.path.join(shots, "rate-no-browser.png"))
        with open(os.path.join(work, "bin", "xdg-open.compose")) as f:
            given = f.read().strip()
        expect(given == env["XCOMPOSEFILE"], "xdg-open was given the Compose file %r, not the "
               "player's %r" % (given, env["XCOMPOSEFILE"]))
        run.keys("Return")
        s = run.wait_for("level 3 by keyboard", lambda s: s["scene"] == "GameScene" and
                         s["caption"] == "ANTONYMS-LEVEL 3/344")
        code = run.quit()
        expect(code == 0, "the second run exited with code %s; its log:\n%s" % (code, run.log()))
        second_log = run.log()
        rate_lines = [l for l in second_log.splitlines() if "cannot open the store page" in l]
        expect(len(rate_lines) == 1, "the rate failure was logged %d times:\n%s"
               % (len(rate_lines), second_log))
    finally:
        run.kill()

    # A third run, in the smallest window, picks letters by tapping: the switch in the settings,
    # then single clicks on the cells (one picked twice drops it) and the TRY button.
    run = GameRun(args.game, env, data_dir, state_file, words, 9, os.path.join(work, "run3.log"),
                  window="288x512")
    try:
        s = run.wait_for("the title screen, small", lambda s: s["scene"] == "TitleScene")
        run.tap(s, "btnPlay")
        s = run.wait_for("the home screen, small", lambda s: s["scene"] == "HomeScene")
        run.tap(s, "btnAnto")
        s = run.wait_for("level 3", lambda s: s["scene"] == "GameScene" and
                         s["caption"] == "ANTONYMS-LEVEL 3/344")
        run.tap(s, "btnSettings")
        s = run.wait_for("the settings panel, small", lambda s: s["panels"]["canvasSettings"])
        run.tap(s, "btnTapToPick")
        s = run.wait_for("tapping on", lambda s: s["prefs"].get("TAP_TO_PICK") == 1)
        time.sleep(0.2)
        run.screenshot(s, os.path.join(shots, "settings-small.png"))
        run.tap(s, "btnClose")
        s = run.wait_for("the settings to close, small", lambda s: not s["panels"]["canvasSettings"])
        path = s["answerPath"]
        cells = s["window"]["cells"]

        def click_cell(cell):
            x, y = run.to_screen(s, *cells["btn_%d_%d" % tuple(cell)])
            run.xdo("mousemove", "--sync", x, y)
            run.xdo("click", "1")

        expect(s["selection"] == [], "picked before any tap: %s" % s["selection"])
        for i, cell in enumerate(path):
            click_cell(cell)
            s = run.wait_for("the tap on %s" % cell, lambda s, n=i + 1: len(s["selection"]) == n)
            if i == 1:
                click_cell(cell)  # the last picked cell again drops it
                run.wait_for("the tap that drops", lambda s: len(s["selection"]) == 1)
                click_cell(cell)
                s = run.wait_for("the tap again", lambda s: len(s["selection"]) == 2)
                time.sleep(0.2)
                run.screenshot(run.state(), os.path.join(shots, "puzzle-taps.png"))
        expect(s["selection"] == path, "tapped %s, expected %s" % (s["selection"], path))
        expect(not s["panels"]["canvasSuccess"], "the level was judged before TRY")
        run.tap(s, "btnTry")
        s = run.wait_for("the level-complete panel after TRY", lambda s: s["panels"]["canvasSuccess"],
                         timeout=6)
        store = read_store(os.path.join(data_dir, "progress.db"))
        expect(store.get("CURRENT_LEVEL_0") == 3 and store.get("TAP_TO_PICK") == 1,
               "store on disk after the tapped level: %s" % store)
        code = run.quit()
        expect(code == 0, "the third run exited with code %s; its log:\n%s" % (code, run.log()))
        third_log = run.log()
    finally:
        run.kill()

    # Without a sound device the game says so once per run, and nothing else goes wrong.
    for name, text in (("first", first_log), ("second", second_log), ("third", third_log)):
        audio_lines = [l for l in text.splitlines() if "audio" in l.lower() or "alsa" in l.lower()]
        expect(len(audio_lines) <= 1, "the %s run wrote %d audio lines: %s" % (name, len(audio_lines), audio_lines))
        errors = [l for l in text.splitlines() if l.startswith("[error]")]
        expect(not errors, "the %s run logged errors: %s" % (name, errors))
    log("screenshots in " + shots)


def startup_message_box(args, env, work):
    """A damaged save, started as from the desktop menu: the reason comes in a message box,
    which the player closes with Enter; then the game exits and the file is untouched."""
    damaged = os.path.join(work, "damaged")
    os.makedirs(damaged)
    store = os.path.join(damaged, "progress.db")
    content = b"SQLite format 3\x00" + b"\xff" * 2000
    with open(store, "wb") as f:
        f.write(content)
    box_env = dict(env)
    box_env.pop("LEXITRAIL_NO_DIALOGS", None)
    proc = subprocess.Popen([args.game, "--data-dir", damaged], env=box_env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        # Without a window manager the box has no WM_STATE, so xdotool's search misses it.
        box = None
        deadline = time.time() + 10
        while box is None and time.time() < deadline and proc.poll() is None:
            tree = subprocess.run(["xwininfo", "-root", "-tree"], env=env, capture_output=True,
                                  text=True).stdout
            for line in tree.splitlines():
                m = re.match(r'\s*(0x[0-9a-f]+) "Lexitrail cannot start".*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', line)
                if m:
                    box = m.groups()
            time.sleep(0.1)
        expect(box is not None, "no message box came up for a damaged save")
        # The store opens after the game's window is up; a refusal takes it down first.
        expect(not re.search(r'^\s*0x[0-9a-f]+ "Lexitrail"', tree, re.M),
               "the game's window is still up beside the message box:\n" + tree)
        wid, width, height, x, y = box
        g = {"WIDTH": width, "HEIGHT": height, "X": x, "Y": y}
        ids = [wid]
        time.sleep(0.3)
        subprocess.run(["import", "-window", "root", "-crop",
                        "%sx%s+%s+%s" % (g["WIDTH"], g["HEIGHT"], g["X"], g["Y"]), "+repage",
                        os.path.join(args.shots, "startup-damaged-save.png")], env=env, check=True)
        expect(proc.poll() is None, "the game did not wait for the message box")
        subprocess.run(["xdotool", "key", "--window", ids[0], "Return"], env=env,
                       stderr=subprocess.DEVNULL)
        out, _ = proc.communicate(timeout=10)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    expect(proc.returncode == 3, "exit code %s after the message box" % proc.returncode)
    expect(store in out, "the terminal message does not name the file:\n" + out)
    with open(store, "rb") as f:
        expect(f.read() == content, "the damaged save was changed")


def sprite_cache(args, env, work):
    """A first start keeps the title's sprites in the cache folder and the next draws them from
    there, the same picture; entries damaged in between are drawn anew, alike, and rewritten."""
    cache = os.path.join(work, "cache", "lexitrail")
    cache_env = dict(env, XDG_CACHE_HOME=os.path.dirname(cache))
    words = os.path.join(args.source, "tests", "data", "words")
    shots, kept = [], None
    for attempt in ("first", "cached", "damaged"):
        if attempt == "damaged":
            for name in kept:
                with open(os.path.join(cache, name), "r+b") as f:
                    f.seek(60)
                    f.write(b"\x5a" * 16)
        run = GameRun(args.game, cache_env, os.path.join(work, "cache-data"),
                      os.path.join(work, "cache-state.json"), words, 7,
                      os.path.join(work, "cache-%s.log" % attempt))
        try:
            s = run.wait_for("the title screen, %s" % attempt,
                             lambda s: s["scene"] == "TitleScene" and s["window"]["frames"] >= 1)
            time.sleep(0.3)
            shots.append(os.path.join(work, "title-%s.png" % attempt))
            run.screenshot(s, shots[-1])
            expect(run.quit() == 0, "the %s start failed; its log:\n%s" % (attempt, run.log()))
        finally:
            run.kill()
        entries = {}
        for name in sorted(os.listdir(cache)):
            with open(os.path.join(cache, name), "rb") as f:
                entries[name] = f.read()
        if kept is None:
            expect(len(entries) >= 3, "the title's sprites were not kept: %s" % sorted(entries))
            kept = entries
        else:
            expect(entries == kept, "after the %s start the cache holds %s, not what the first "
                   "start kept" % (attempt, sorted(entries)))
    for shot in shots[1:]:
        differ = subprocess.run(["compare", "-metric", "AE", shots[0], shot, "null:"],
                                capture_output=True, text=True).stderr.strip()
        expect(differ == "0", "%s differs from the first start's title in %s pixels"
               % (os.path.basename(shot), differ))


def play_all(args, env, work):
    """The three runs and the damaged save's message box, on a machine without a web browser."""
    # xdg-open finds none (its exit status 3).
    fake_bin = os.path.join(work, "bin")
    os.makedirs(fake_bin)
    # It notes the Compose file it was given: the game keeps the input method's table empty for
    # itself only, and the programs it starts get the player's own.
    with open(os.path.join(fake_bin, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\necho \"${XCOMPOSEFILE-unset}\" > \"$0.compose\"\n"
                "echo 'xdg-open: no method available for opening' \"$1\" >&2\nexit 3\n")
    env["XCOMPOSEFILE"] = os.path.join(work, "player.XCompose")
    os.chmod(os.path.join(fake_bin, "xdg-open"), 0o755)
    env["PATH"] = fake_bin + os.pathsep + env.get("PATH", "/usr/bin:/bin")
    play(args, env, work)
    startup_message_box(args, env, work)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the lexitrail program")
    parser.add_argument("--source", required=True, help="the source tree (for the test word lists)")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    parser.add_argument("--cli", help="lexitrail-cli, to replay the recorded session")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    return play_on_display(("Xvfb", "xdotool", "import", "xwininfo"), "lexitrail-e2e-", play_all,
                           args, keep=args.keep)


if __name__ == "__main__":
    sys.exit(main())
