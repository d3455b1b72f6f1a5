#!/usr/bin/env python3
"""Installs the build into a scratch prefix and checks what the desktop game needs is there:
the program, its assets and scenes, the desktop entry and the icon; then starts the installed
program (in Xvfb, when there is one) and waits for its title screen.

Exit codes: 0 passed, 1 failed; the start in a window is left out without Xvfb.
"""
import argparse
import configparser
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_e2e  # noqa: E402  (its X server helper)


def fail(message):
    print("FAIL: " + message, flush=True)
    return 1


def title_screen_problem(program, scratch):
    """Starts an installed `program` in Xvfb, from the root folder and without
    LEXITRAIL_DATA_DIR, so that it must find its data beside itself, and waits for its title
    screen. Returns "" when it showed it and quit cleanly, what went wrong otherwise, and None
    when no X server can be started here. `scratch` takes its saved progress and state file."""
    server = desktop_e2e.XServer()
    if shutil.which("Xvfb") is None or not server.start():
        return None
    try:
        env = dict(os.environ, DISPLAY=server.display, SDL_VIDEODRIVER="x11",
                   LEXITRAIL_NO_DIALOGS="1")
        env.pop("LEXITRAIL_DATA_DIR", None)
        state_file = os.path.join(scratch, "state.json")
        proc = subprocess.Popen([program, "--data-dir", os.path.join(scratch, "data"),
                                 "--state-file", state_file], env=env, cwd="/",
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        deadline = time.time() + 15
        state = None
        while time.time() < deadline and proc.poll() is None:
            try:
                with open(state_file) as f:
                    state = json.load(f)
                if state.get("scene") == "TitleScene":
                    break
            except (OSError, ValueError):
                pass
            time.sleep(0.05)
        proc.terminate()
        out, _ = proc.communicate(timeout=10)
        if not state or state.get("scene") != "TitleScene":
            return "the installed program never showed its title screen:\n" + out
        if proc.returncode != 0:
            return "the installed program exited with %s:\n%s" % (proc.returncode, out)
        return ""
    finally:
        server.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--cmake", default="cmake")
    args = parser.parse_args()

    prefix = tempfile.mkdtemp(prefix="lexitrail-install-")
    try:
        done = subprocess.run([args.cmake, "--install", args.build, "--prefix", prefix],
                              capture_output=True, text=True)
        if done.returncode != 0:
            return fail("cmake --install failed:\n" + done.stdout + done.stderr)
        share = os.path.join(prefix, "share")
        needed = [
            os.path.join(prefix, "games", "lexitrail"),
            os.path.join(share, "lexitrail", "assets", "config.json"),
            os.path.join(share, "lexitrail", "assets", "sprites", "cell_normal.svg"),
            os.path.join(share, "lexitrail", "assets", "sounds", "click.wav"),
            os.path.join(share, "lexitrail", "assets", "words", "antonyms.txt"),
            os.path.join(share, "lexitrail", "scenes", "TitleScene.json"),
            os.path.join(share, "lexitrail", "scenes", "GameScene.json"),
            os.path.join(share, "applications", "lexitrail.desktop"),
            os.path.join(share, "icons", "hicolor", "256x256", "apps", "lexitrail.png"),
        ]
        missing = [p for p in needed if not os.path.isfile(p)]
        if missing:
            return fail("not installed: " + ", ".join(missing))
        if not os.access(needed[0], os.X_OK):
            return fail("the installed program is not executable")

        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(share, "applications", "lexitrail.desktop"))
        section = entry["Desktop Entry"]
        for key, value in (("Type", "Application"), ("Name", "Lexitrail"), ("Exec", "lexitrail"),
                           ("Icon", "lexitrail"), ("Terminal", "false")):
            if section.get(key) != value:
                return fail("desktop entry: %s is %r, expected %r" % (key, section.get(key), value))
        with open(needed[-1], "rb") as f:
            if f.read(8) != b"\x89PNG\r\n\x1a\n":
                return fail("the icon is not a PNG file")

        help_text = subprocess.run([needed[0], "--help"], capture_output=True, text=True)
        if help_text.returncode != 0 or "--data-dir" not in help_text.stdout:
            return fail("the installed program's --help: %s" % help_text.stdout)

        problem = title_screen_problem(needed[0], prefix)
        if problem is None:
            print("installed files checked; no X server here to start the program", flush=True)
            return 0
        if problem:
            return fail(problem)
        print("PASS", flush=True)
        return 0
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
