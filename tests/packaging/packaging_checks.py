#!/usr/bin/env python3
"""What a Linux player's system sees of the game: the software centre's metadata, the manual
pages and the Debian package.

  metadata  the metainfo and the desktop entry pass appstreamcli and desktop-file-validate, and
            the metainfo shows every screenshot of docs/screenshots/ and no other
  manuals   each manual page renders without a warning and names every option of its program
  deb       CPack builds lexitrail_VERSION_ARCH.deb holding what `cmake --install` installs,
            with the programs' real dependencies; unpacked into a scratch root, its programs
            find their data there; lintian finds no error in it

Exit codes: 0 passed, 1 failed, 77 a tool the check needs is not installed.
"""
import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))

SKIP = 77


def fail(message):
    print("FAIL: " + message, flush=True)
    return 1


def need(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("SKIP: not installed: " + ", ".join(missing), flush=True)
    return not missing


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def check_metadata(args):
    if not need("appstreamcli", "desktop-file-validate"):
        return SKIP
    done = run(["appstreamcli", "validate", "--no-net", "--pedantic", args.metainfo])
    if done.returncode != 0:
        return fail("appstreamcli validate --no-net %s:\n%s%s" %
                    (args.metainfo, done.stdout, done.stderr))
    done = run(["desktop-file-validate", args.desktop])
    if done.returncode != 0 or done.stdout.strip() or done.stderr.strip():
        return fail("desktop-file-validate %s:\n%s%s" % (args.desktop, done.stdout, done.stderr))

    root = ET.parse(args.metainfo).getroot()
    launchable = root.findtext("launchable")
    if launchable != os.path.basename(args.desktop):
        return fail("the metainfo launches %r, the desktop entry is %s" %
                    (launchable, os.path.basename(args.desktop)))
    release = root.find("releases/release")
    if release is None or release.get("version") != args.version:
        return fail("the metainfo's release is not version %s" % args.version)
    shown = sorted(os.path.basename(e.text) for e in root.iter("image"))
    taken = sorted(f for f in os.listdir(args.screenshots) if f.endswith(".png"))
    if shown != taken:
        return fail("the metainfo shows %s; docs/screenshots/ holds %s" % (shown, taken))
    print("PASS", flush=True)
    return 0


def long_options(program):
    done = run([program, "--help"])
    if done.returncode != 0:
        raise RuntimeError("%s --help exited with %d" % (program, done.returncode))
    return sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", done.stdout)))


def check_manuals(args):
    if not need("man"):
        return SKIP
    problems = []
    for page, program in zip(args.page, args.program):
        # man reads the page as a player's system would, at a fixed width.
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        done = run(["man", "--warnings", "-l", page], env=env)
        if done.returncode != 0 or done.stderr.strip():
            problems.append("man --warnings -l %s (exit %d):\n%s" %
                            (page, done.returncode, done.stderr))
            continue
        text = done.stdout
        for section in ("SYNOPSIS", "OPTIONS", "ENVIRONMENT", "FILES", "EXIT STATUS"):
            if "\n" + section + "\n" not in text:
                problems.append("%s has no %s section" % (page, section))
        for option in long_options(program):
            if option not in text:
                problems.append("%s does not describe %s of %s" % (page, option, program))
    if problems:
        return fail("\n".join(problems))
    print("PASS", flush=True)
    return 0


def files_under(top):
    found = set()
    for folder, _, names in os.walk(top):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), top))
    return found


def check_installed_driver(root, scratch):
    """The unpacked driver, started from elsewhere, plays the unpacked data."""
    words = os.path.join(root, "usr", "share", "lexitrail", "assets", "words", "antonyms.txt")
    # Only the first level changes: the game refuses a list without all its levels.
    with open(words) as f:
        rest = f.read().split("\n", 1)[1]
    with open(words, "w") as f:
        f.write("unpacked-copy\n" + rest)
    script = os.path.join(scratch, "play.txt")
    with open(script, "w") as f:
        f.write("tap btnPlay\ntap btnAnto\ntext txtSrc\n")
    env = dict(os.environ)
    env.pop("LEXITRAIL_DATA_DIR", None)
    done = run([os.path.join(root, "usr", "games", "lexitrail-cli"), "--seed", "1", script],
               env=env, cwd=scratch)
    if done.returncode != 0 or "text txtSrc UNPACKED\n" not in done.stdout:
        return "the unpacked driver (exit %d) did not play the unpacked data:\n%s%s" % (
            done.returncode, done.stdout, done.stderr)
    return ""


def check_deb(args):
    if not need("dpkg-deb", "dpkg", "lintian"):
        return SKIP
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    scratch = tempfile.mkdtemp(prefix="lexitrail-deb-")
    try:
        out = os.path.join(scratch, "out")
        done = run([args.cpack, "-G", "DEB", "--config",
                    os.path.join(args.build, "CPackConfig.cmake"), "-B", out])
        if done.returncode != 0:
            return fail("cpack failed:\n" + done.stdout + done.stderr)
        deb = os.path.join(out, "lexitrail_%s_%s.deb" % (args.version, arch))
        if not os.path.isfile(deb):
            return fail("no %s; cpack made %s" % (os.path.basename(deb), os.listdir(out)))

        fields = {}
        for key in ("Package", "Version", "Architecture", "Section", "Depends"):
            fields[key] = run(["dpkg-deb", "-f", deb, key]).stdout.strip()
        expected = {"Package": "lexitrail", "Version": args.version, "Architecture": arch,
                    "Section": "games"}
        for key, value in expected.items():
            if fields[key] != value:
                return fail("the package's %s is %r, expected %r" % (key, fields[key], value))
        # The dependencies dpkg-shlibdeps read from the programs, not a list written by hand.
        depends = [d.split()[0] for d in fields["Depends"].split(",")]
        wanted = ["libc6", "libstdc++6", "libsqlite3-0"]
        if args.desktop:
            wanted += ["libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0",
                       "libsdl2-mixer-2.0-0", "fonts-dejavu-core"]
        missing = [d for d in wanted if d not in depends]
        if missing:
            return fail("the package does not depend on %s: Depends: %s" %
                        (", ".join(missing), fields["Depends"]))

        # The package holds exactly what the install rules install (the web build's folder
        # included when it was built), under /usr.
        prefix = os.path.join(scratch, "prefix")
        done = run([args.cmake, "--install", args.build, "--prefix", prefix])
        if done.returncode != 0:
            return fail("cmake --install failed:\n" + done.stdout + done.stderr)
        root = os.path.join(scratch, "root")
        done = run(["dpkg", "-x", deb, root])
        if done.returncode != 0:
            return fail("dpkg -x failed:\n" + done.stderr)
        packed, installed = files_under(os.path.join(root, "usr")), files_under(prefix)
        if packed != installed:
            return fail("the package and the install differ:\n  only packed: %s\n"
                        "  only installed: %s" % (sorted(packed - installed),
                                                  sorted(installed - packed)))
        needed = ["games/lexitrail-cli", "share/man/man6/lexitrail-cli.6.gz",
                  "share/doc/lexitrail/copyright", "share/doc/lexitrail/changelog.gz",
                  "share/lexitrail/scenes/TitleScene.json", "share/lexitrail/assets/config.json"]
        if args.desktop:
            needed += ["games/lexitrail", "share/man/man6/lexitrail.6.gz",
                       "share/applications/lexitrail.desktop",
                       "share/icons/hicolor/256x256/apps/lexitrail.png",
                       "share/metainfo/%s.metainfo.xml" % args.appstream_id]
        missing = [n for n in needed if n not in packed]
        if missing:
            return fail("not in the package: " + ", ".join(missing))
        with gzip.open(os.path.join(root, "usr/share/doc/lexitrail/changelog.gz"), "rt") as f:
            if not f.readline().startswith("lexitrail (%s) " % args.version):
                return fail("the changelog does not start with version " + args.version)

        # Lintian before the programs run, while the tree is as packed.
        done = run(["lintian", "--no-tag-display-limit", deb])
        errors = [line for line in done.stdout.splitlines() if line.startswith("E:")]
        if errors or done.returncode not in (0, 1):
            return fail("lintian %s (exit %d):\n%s%s" % (deb, done.returncode, done.stdout,
                                                          done.stderr))
        if done.stdout.strip():
            print("lintian, no errors:\n" + done.stdout, flush=True)

        problem = check_installed_driver(root, scratch)
        if problem:
            return fail(problem)
        if args.desktop:
            import desktop_install  # noqa: E402  (its start of an installed program)
            problem = desktop_install.title_screen_problem(
                os.path.join(root, "usr", "games", "lexitrail"), scratch)
            if problem is None:
                print("the unpacked game was not started: no X server here", flush=True)
            elif problem:
                return fail(problem)
        print("PASS: " + os.path.basename(deb), flush=True)
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="check", required=True)
    meta = sub.add_parser("metadata")
    meta.add_argument("--metainfo", required=True)
    meta.add_argument("--desktop", required=True, help="the desktop entry")
    meta.add_argument("--screenshots", required=True, help="docs/screenshots")
    meta.add_argument("--version", required=True)
    manuals = sub.add_parser("manuals")
    manuals.add_argument("--page", action="append", required=True)
    manuals.add_argument("--program", action="append", required=True,
                         help="the program each --page describes, in the same order")
    deb = sub.add_parser("deb")
    deb.add_argument("--build", required=True)
    deb.add_argument("--cmake", default="cmake")
    deb.add_argument("--cpack", default="cpack")
    deb.add_argument("--version", required=True)
    deb.add_argument("--appstream-id", required=True)
    deb.add_argument("--desktop", action="store_true", help="the desktop game was built")
    args = parser.parse_args()
    return {"metadata": check_metadata, "manuals": check_manuals, "deb": check_deb}[args.check](args)


if __name__ == "__main__":
    sys.exit(main())
