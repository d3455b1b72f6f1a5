#!/usr/bin/env python3
"""Writes the game's scene files (scenes/*.json) from one description of the layout.

This file is the source of the scenes: change the layout here, never in the JSON, and run it:
    python3 tools/scenes/make_scenes.py
The layout is authored for a 750 x 1334 reference screen; positions are centre offsets from an
anchor in the parent, in reference pixels, y up.

    python3 tools/scenes/make_scenes.py --check [--scenes DIR]
writes nothing: it exits 1, with a diff, when a file in DIR (default scenes/) differs from what
this generator makes (the CTest test scenes_match_their_generator runs it).
"""
import argparse
import difflib
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Text colours chosen against the sprites they sit on (all at least 4.5:1, see assets/sprites/README.md).
WHITE = "#ffffff"
GOLD = "#ffd670"     # the level caption on the game background
SOFT = "#c8d0ff"     # the prompt and small print on the backgrounds
INK = "#34228c"      # titles and the balance on the pale panel
SLATE = "#303048"    # body text on the pale panel
ON_AMBER = "#2b1a00"  # labels on the amber primary buttons
LINE = [240, 80, 138, 235]  # the coral line joining selected cells
SOLVED_LINE = [34, 146, 96, 235]  # the green line along a right answer's trail
LINE_EDGE = [6, 10, 28, 235]  # the dark edge under both, so they stand out on the light cells
BACKDROP = [6, 8, 24, 170]
NOTICE = [20, 16, 48, 240]  # behind a short message over the screen


def key_focus():
    """The keyboard focus's marker: hidden until an arrow key moves it onto a button, where it sits
    left of the button's edge."""
    return obj("keyFocus", rect((0, 0.5), (-34, 0), (40, 50)), [image("key_focus", preserveAspect=True)],
               active=False)


def obj(name, rect=None, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if rect is not None:
        o["rect"] = rect
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), **extra):
    r = {"anchor": list(anchor), "pos": list(pos), "size": list(size)}
    r.update(extra)
    return r


STRETCH = {"stretch": True}


def image(sprite, **extra):
    c = {"type": "Image", "sprite": sprite}
    c.update(extra)
    return c


def text(value, size=40, color=WHITE, **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color}
    c.update(extra)
    return c


def label_button(name, label, r, sprite="btn_primary", size=38, color=None, icon=None, on_click=None,
                 active=True):
    """A button with a background sprite, a text label and an optional icon on its left.
    White icons only sit on the violet secondary buttons, never on the amber primary ones."""
    if color is None:
        color = ON_AMBER if sprite == "btn_primary" else WHITE
    if icon and sprite == "btn_primary":
        sprite = "btn_secondary"
        color = WHITE
    button = {"type": "Button"}
    if on_click:
        button["onClick"] = on_click
    children = []
    if icon:
        children.append(obj("icon", rect((0, 0.5), (58, 0), (56, 56)), [image(icon, preserveAspect=True)]))
    children.append(obj("label", rect((0.5, 0.5), (24 if icon else 0, 0), (r["size"][0] - 60, r["size"][1])),
                        [text(label, size, color)]))
    return obj(name, r, [image(sprite), button], children, active=active)


def icon_button(name, icon, r, label):
    """A round button that shows only an icon; `label` says what it does in words."""
    return obj(name, dict(r, hit="circle"), [image("btn_round"), {"type": "Button", "label": label}],
               [obj("icon", rect((0.5, 0.5), (0, 0), (r["size"][0] * 0.6, r["size"][1] * 0.6)),
                    [image(icon, preserveAspect=True)])])


def run_wide_controllers():
    """The sound player and the ad controllers. Every scene carries them, first, so that any scene
    can start a run with them ready before the screen's own controller starts; the first copy of
    each survives scene changes and later copies remove themselves."""
    return [
        obj("AudioPlay", None, [{"type": "AudioSource"},
                                {"type": "AudioPlay", "clickClip": "click", "cellTouchClip": "cell_touch",
                                 "txtTouchClip": "txt_touch", "rightClip": "right", "wrongClip": "wrong"}]),
        obj("AdmobBanner", None, [{"type": "AdmobBanner"}]),
        obj("InterAdsDouble", None, [{"type": "InterAdsDouble"}]),
        obj("AdmobRewardAds", None, [{"type": "AdmobRewardAds"}]),
        obj("RewardAds", None, [{"type": "RewardAds"}]),
    ]


def title_scene():
    canvas = obj("Canvas", STRETCH, [image("bg_title")], [
        obj("logo", rect((0.5, 0.5), (0, 230), (360, 360)), [image("logo", preserveAspect=True)]),
        obj("txtTitle", rect((0.5, 0.5), (0, -10), (700, 130)), [text("LEXITRAIL", 104, WHITE)]),
        obj("txtTagline", rect((0.5, 0.5), (0, -100), (700, 60)),
            [text("FOLLOW THE TRAIL, FIND THE WORD", 30, SOFT)]),
        label_button("btnPlay", "PLAY", rect((0.5, 0.5), (0, -300), (420, 140)), size=56,
                     on_click=[{"target": "StartController", "component": "StartScene", "method": "BtnPlay"}]),
    ])
    return {"objects": run_wide_controllers() + [
        obj("StartController", None, [{"type": "StartScene", "btnPlay": "btnPlay"}]), canvas]}


def home_balance():
    """The coin balance in the home screen's top-right corner; it grows away from the coin."""
    return obj("balance", rect((1, 1), (-130, -64), (220, 56)), None, [
        obj("coin", rect((0, 0.5), (24, 0), (44, 44)), [image("icon_coin", preserveAspect=True)]),
        obj("txtCoins", rect((1, 0.5), (-82, 0), (156, 48)), [text("0", 32, GOLD, align="left")]),
    ])


def daily_button(y):
    """The daily puzzle under the three types: the date's number and whether it is done, the streak
    or the date's result below, and a small previous and next either side to step through the last
    30 days."""
    return obj("dailyRow", rect((0.5, 0.5), (0, y), (750, 150)), None, [
        obj("btnDaily", rect((0.5, 0.5), (0, 0), (440, 150)), [image("btn_primary"), {"type": "Button"}], [
            obj("txtDaily", rect((0.5, 0.5), (0, 26), (420, 60)), [text("DAILY", 44, ON_AMBER)]),
            obj("txtDailyInfo", rect((0.5, 0.5), (0, -32), (420, 40)), [text("", 24, ON_AMBER)]),
        ]),
        icon_button("btnDailyPrev", "icon_day_before", rect((0.5, 0.5), (-290, 0), (96, 96)), "DAY BEFORE"),
        icon_button("btnDailyNext", "icon_day_after", rect((0.5, 0.5), (290, 0), (96, 96)), "DAY AFTER"),
    ])


def home_scene():
    def type_button(name, title, subtitle, progress, y):
        # The third line says how far the player is in the type ("LEVEL 12 / 344").
        return obj(name, rect((0.5, 0.5), (0, y), (600, 200)), [image("btn_secondary"), {"type": "Button"}], [
            obj("label", rect((0.5, 0.5), (0, 40), (560, 66)), [text(title, 50, WHITE)]),
            obj("subtitle", rect((0.5, 0.5), (0, -10), (560, 40)), [text(subtitle, 28, GOLD)]),
            obj(progress, rect((0.5, 0.5), (0, -50), (560, 36)), [text("", 26, WHITE)]),
        ])

    canvas = obj("Canvas", STRETCH, [image("bg_home")], [
        obj("txtTitle", rect((0.5, 1), (0, -190), (700, 90)), [text("CHOOSE A GAME", 64, WHITE)]),
        obj("txtHint", rect((0.5, 1), (0, -270), (700, 50)),
            [text("DRAG ACROSS TOUCHING LETTERS TO SPELL THE ANSWER", 24, SOFT)]),
        type_button("btnAnto", "ANTONYMS", "OPPOSITE MEANINGS", "txtAntoProgress", 220),
        type_button("btnHomo", "HOMOPHONES", "SAME SOUND, NEW SPELLING", "txtHomoProgress", 0),
        type_button("btnSyno", "SYNONYMS", "SAME MEANING", "txtSynoProgress", -220),
        daily_button(-440),
        key_focus(),
        home_balance(),
    ])
    return {"objects": run_wide_controllers() + [
        obj("HomeController", None, [{"type": "HomeScene", "btnAnto": "btnAnto", "btnHomo": "btnHomo",
                                      "txtCoins": "balance/txtCoins",
                                      "btnSyno": "btnSyno", "txtAntoProgress": "btnAnto/txtAntoProgress",
                                      "txtHomoProgress": "btnHomo/txtHomoProgress",
                                      "txtSynoProgress": "btnSyno/txtSynoProgress",
                                      "btnDaily": "btnDaily", "txtDaily": "btnDaily/txtDaily",
                                      "txtDailyInfo": "btnDaily/txtDailyInfo",
                                      "btnDailyPrev": "btnDailyPrev", "btnDailyNext": "btnDailyNext",
                                      "keyFocus": "keyFocus"}]), canvas]}


BOARD_Y = 540  # centre of the board above the bottom edge; leaves banner room below row 4


# Nine rows of buttons: the panel stays short enough that its close button is clear of the notice
# at the top of the screen, and each row is still 28 CSS px tall on the smallest page.
SETTINGS_ROW_HEIGHT = 78


def settings_row_y(i):
    """The centre of the settings panel's i-th button row, from the panel's top."""
    return -226 - 86 * i


def settings_row(i):
    """The settings panel's i-th button row, from the top."""
    return rect((0.5, 1), (0, settings_row_y(i)), (520, SETTINGS_ROW_HEIGHT))


def settings_switches(first_row):
    """The two switches: picking letters by tapping, and reducing motion. Each label says what
    the switch is now (the game writes it when the panel opens)."""
    return [
        label_button("btnTapToPick", "PICK BY TAPPING: OFF", settings_row(first_row), size=32,
                     icon="icon_tap"),
        label_button("btnReduceMotion", "REDUCE MOTION: OFF", settings_row(first_row + 1), size=32,
                     icon="icon_motion"),
    ]


def settings_switch_refs(panel):
    return {"btnTapToPick": panel + "/btnTapToPick", "txtTapToPick": panel + "/btnTapToPick/label",
            "btnReduceMotion": panel + "/btnReduceMotion",
            "txtReduceMotion": panel + "/btnReduceMotion/label"}


def try_control():
    """Tries the word picked by taps, at the right end of the picked letters' row; the game
    shows it only while letters picked by tapping wait to be tried."""
    return label_button("btnTry", "TRY", rect((1, 1), (-92, -380), (150, 76)), size=34, active=False)


def save_code_buttons(y):
    """The settings panel's row that carries progress to another device: EXPORT, IMPORT."""
    h = SETTINGS_ROW_HEIGHT
    return [label_button("btnExport", "EXPORT", rect((0.5, 1), (-132, y), (255, h)), sprite="btn_secondary"),
            label_button("btnImport", "IMPORT", rect((0.5, 1), (132, y), (255, h)), sprite="btn_secondary")]


def save_transfer_panel(panel):
    """The save code's dialog: the code given out, or what a code holds and REPLACE."""
    dialog = panel("canvasTransfer", (640, 760), [
        obj("txtTitle", rect((0.5, 1), (0, -80), (420, 70)), [text("", 44, INK)]),
        obj("txtContent", rect((0.5, 0.5), (0, 40), (560, 420)), [text("", 32, SLATE, wrap=True)]),
        label_button("btnOK", "OK", rect((0.5, 0), (0, 90), (300, 100)), size=44),
        icon_button("btnClose", "icon_close", rect((1, 1), (-56, -56), (84, 84)), "CLOSE"),
    ])
    dialog["components"].append({"type": "SaveTransferDialog", "txtTitle": "canvasTransfer/panel/txtTitle",
                                 "txtContent": "canvasTransfer/panel/txtContent",
                                 "btnOK": "canvasTransfer/panel/btnOK",
                                 "txtOK": "canvasTransfer/panel/btnOK/label",
                                 "btnClose": "canvasTransfer/panel/btnClose"})
    return dialog


def game_scene():
    hud = obj("HUD", rect((0.5, 1), (0, -80), (750, 160)), [
        {"type": "GameFace", "btnSettings": "HUD/btnSettings", "btnHint": "HUD/btnHint",
         "txtGType": "HUD/txtGType", "canvasSettings": "canvasSettings",
         "canvasRequests": "canvasRequests", "canvasSuccess": "canvasSuccess",
         "txtCoins": "HUD/txtCoins", "txtCoinFloat": "HUD/txtCoinFloat",
         "notice": "notice", "txtNotice": "notice/txtNotice"}], [
        icon_button("btnSettings", "icon_settings", rect((0, 0.5), (78, 0), (104, 104)), "SETTINGS"),
        obj("txtGName", rect((0.5, 0.5), (0, 30), (460, 40)), [text("LEXITRAIL", 26, SOFT)]),
        # Between the two buttons (their inner edges at 130 and 620) with 15 px to spare on each
        # side; the longest caption shrinks to fit.
        obj("txtGType", rect((0.5, 0.5), (0, -16), (460, 56)), [text("", 34, GOLD)]),
        icon_button("btnHint", "icon_hint", rect((1, 0.5), (-78, 0), (104, 104)), "HINT"),
        # The balance under the hint button, wide enough for seven digits at the size it asks for
        # and ending at the bulb's right edge, which stays on screen on the narrowest shape.
        obj("coin", rect((1, 0.5), (-204, -86), (36, 36)), [image("icon_coin", preserveAspect=True)]),
        obj("txtCoins", rect((1, 0.5), (-102, -86), (152, 40)), [text("0", 30, GOLD, align="left")]),
        # A change floats up on the balance's left, and stops short of the caption above it.
        obj("txtCoinFloat", rect((1, 0.5), (-295, -94), (130, 44)), [text("", 34, GOLD)]),
    ])
    lines = [obj("line_%d" % i, None, [{"type": "LineRenderer", "visible": False, "color": LINE,
                                                    "outlineColor": LINE_EDGE}])
             for i in range(24)]
    board = obj("frFill", rect((0.5, 0), (0, BOARD_Y), (690, 690)), [image("board_frame")], [
        obj("frPlayAsBoard", STRETCH, [{"type": "GridLayout", "cellSize": [120, 120], "spacing": [12, 12],
                                        "columns": 5}]),
    ])

    def panel(name, size, children):
        return obj(name, STRETCH, [image("", color=BACKDROP, raycastTarget=True)], [
            obj("panel", rect((0.5, 0.5), (0, 0), size), [image("panel")], children)], active=False)

    requests = panel("canvasRequests", (620, 600), [
        # Narrow enough to stay clear of the close button in the panel's top-right corner.
        obj("txtTitle", rect((0.5, 1), (0, -80), (420, 70)), [text("", 44, INK)]),
        obj("txtContent", rect((0.5, 0.5), (0, 30), (540, 230)), [text("", 32, SLATE, wrap=True)]),
        # The balance, with the coin offers; as in the settings, it grows away from the coin.
        obj("coinRow", rect((0.5, 0), (0, 172), (540, 48)), None, [
            obj("coin", rect((0.5, 0.5), (-40, 0), (44, 44)), [image("icon_coin", preserveAspect=True)]),
            obj("txtCoins", rect((0.5, 0.5), (70, 0), (180, 48)), [text("0", 36, INK, align="left")]),
        ]),
        label_button("btnOK", "OK", rect((0.5, 0), (0, 90), (300, 100)), size=44),
        icon_button("btnClose", "icon_close", rect((1, 1), (-56, -56), (84, 84)), "CLOSE"),
    ])
    requests["components"].append({"type": "Requests", "txtTitle": "canvasRequests/panel/txtTitle",
                                   "txtContent": "canvasRequests/panel/txtContent",
                                   "btnClose": "canvasRequests/panel/btnClose",
                                   "btnOK": "canvasRequests/panel/btnOK",
                                   "coinRow": "canvasRequests/panel/coinRow",
                                   "txtCoins": "canvasRequests/panel/coinRow/txtCoins"})
    settings = panel("canvasSettings", (640, 1000), [
        obj("txtHeading", rect((0.5, 1), (0, -70), (500, 70)), [text("SETTINGS", 48, INK)]),
        # The balance starts 16 px right of the coin, so a long number grows away from it.
        obj("coin", rect((0.5, 1), (-56, -150), (64, 64)), [image("icon_coin", preserveAspect=True)]),
        obj("txtTotalCoin", rect((0.5, 1), (92, -150), (200, 64)), [text("0", 48, INK, align="left")]),
        label_button("btnMoreCoin", "MORE COINS", settings_row(0), icon="icon_video"),
        label_button("btnReset", "RESTART LEVEL", settings_row(1), icon="icon_reset"),
        label_button("btnHowToPlay", "HOW TO PLAY", settings_row(2), icon="icon_help"),
        # Its label and icon say whether the sound is on now.
        label_button("btnSound", "SOUND ON", settings_row(3), icon="icon_sound_on"),
    ] + settings_switches(4) + [
        label_button("btnRate", "RATE THE GAME", settings_row(6), icon="icon_rate"),
        *save_code_buttons(settings_row_y(7)),
        label_button("btnHome", "HOME", settings_row(8), icon="icon_home"),
        icon_button("btnClose", "icon_close", rect((1, 1), (-56, -56), (84, 84)), "CLOSE"),
        key_focus(),
    ])
    settings["components"].append(dict({"type": "Settings", "txtTotalCoin": "canvasSettings/panel/txtTotalCoin",
                                        "btnMoreCoin": "canvasSettings/panel/btnMoreCoin",
                                        "btnReset": "canvasSettings/panel/btnReset",
                                        "btnRate": "canvasSettings/panel/btnRate",
                                        "btnHowToPlay": "canvasSettings/panel/btnHowToPlay",
                                        "btnHome": "canvasSettings/panel/btnHome",
                                        "btnClose": "canvasSettings/panel/btnClose",
                                        "btnSound": "canvasSettings/panel/btnSound",
                                        "txtSound": "canvasSettings/panel/btnSound/label",
                                        "imgSound": "canvasSettings/panel/btnSound/icon",
                                        "keyFocus": "canvasSettings/panel/keyFocus",
                                        "btnExport": "canvasSettings/panel/btnExport",
                                        "btnImport": "canvasSettings/panel/btnImport",
                                        "transferDialog": "canvasTransfer"},
                                       **settings_switch_refs("canvasSettings/panel")))
    # The level's two words with what they mean, one entry each (or what both mean and each in
    # use), under "bad vs. good"; the box holds the longest a meanings file may hold, and the text
    # shrinks to it rather than spill out of the panel.
    success = panel("canvasSuccess", (640, 1100), [
        obj("txtWellDone", rect((0.5, 1), (0, -70), (520, 50)), [text("LEVEL COMPLETE", 30, SLATE)]),
        obj("txtGType", rect((0.5, 1), (0, -140), (560, 70)), [text("", 50, INK)]),
        obj("txtConent", rect((0.5, 1), (0, -245), (560, 120)), [text("", 38, SLATE, wrap=True)]),
        obj("txtMeanings", rect((0.5, 1), (0, -555), (580, 480)),
            [text("", 28, SLATE, wrap=True, align="left")]),
        label_button("btnNext", "NEXT", rect((0.5, 0), (0, 230), (420, 100)), size=44, icon="icon_next"),
        # A daily has no next level: its result to share takes NEXT's place.
        dict(label_button("btnShare", "SHARE", rect((0.5, 0), (0, 230), (420, 100)), size=44), active=False),
        label_button("btnHome", "HOME", rect((0.5, 0), (-110, 100), (200, 90)), sprite="btn_secondary",
                     size=34),
        label_button("btnRate", "RATE", rect((0.5, 0), (110, 100), (200, 90)), sprite="btn_secondary",
                     size=34),
    ])
    success["components"].append({"type": "Success", "btnNext": "canvasSuccess/panel/btnNext",
                                  "btnShare": "canvasSuccess/panel/btnShare",
                                  "btnRate": "canvasSuccess/panel/btnRate",
                                  "btnHome": "canvasSuccess/panel/btnHome",
                                  "txtGType": "canvasSuccess/panel/txtGType",
                                  "txtConent": "canvasSuccess/panel/txtConent",
                                  "txtMeanings": "canvasSuccess/panel/txtMeanings"})
    canvas = obj("Canvas", STRETCH, [image("bg_game")], [
        hud,
        obj("txtSrc", rect((0.5, 1), (0, -270), (700, 120)), [text("", 92, WHITE)]),
        obj("txtSliding", rect((0.5, 1), (0, -380), (700, 70)), [text("", 36, SOFT)]),
        try_control(),
        board,
        obj("lineRens", None, None, lines),
        # The keyboard cursor: hidden until a key shows it over a cell.
        obj("keyCursor", STRETCH, [image("key_cursor")], active=False),
        requests, settings, save_transfer_panel(panel), success,
        # A short message over everything (a rate button with no browser): at the top, between the
        # heads-up buttons, where no panel has a button.
        obj("notice", rect((0.5, 1), (0, -84), (450, 150)), [image("", color=NOTICE)], [
            obj("txtNotice", rect((0.5, 0.5), (0, 0), (430, 140)), [text("", 28, WHITE, wrap=True)]),
        ], active=False),
    ])
    controller = obj("GameController", None, [{
        "type": "GameScene", "btnSettings": "HUD/btnSettings", "txtGName": "HUD/txtGName",
        "txtSrc": "txtSrc", "btnHint": "HUD/btnHint", "txtSliding": "txtSliding",
        "texAssets": ["words/antonyms.txt", "words/homophones.txt", "words/synonyms.txt"],
        "btnSkinHLPrefab": "templates/skinSelected", "btnSkinNormalPrefab": "templates/skinNormal",
        "btnSkinHintPrefab": "templates/skinHinted", "btnSkinSolvedPrefab": "templates/skinSolved",
        "btnSkinWrongPrefab": "templates/skinWrong", "solvedLineColor": SOLVED_LINE,
        "btnAsBoardChildPrefab": "templates/cell",
        "frFill": "frFill", "frPlayAsBoard": "frPlayAsBoard", "lineRens": "lineRens",
        "keyCursor": "keyCursor", "btnTry": "btnTry"}])
    templates = [
        obj("cell", rect(size=(120, 120), hit="circle"), [image("cell_normal"), {"type": "Button"}, {"type": "BtnSetup"}],
            [obj("txt", STRETCH, [text("", 66, WHITE)])]),
        obj("skinSelected", None, [image("cell_selected")]),
        obj("skinNormal", None, [image("cell_normal")]),
        obj("skinHinted", None, [image("cell_hinted")]),
        obj("skinSolved", None, [image("cell_solved")]),
        obj("skinWrong", None, [image("cell_wrong")]),
    ]
    return {"objects": run_wide_controllers() + [controller, canvas], "templates": templates}


def scene_texts():
    """Each scene file's name and the exact text this generator writes for it."""
    scenes = {"TitleScene": title_scene(), "HomeScene": home_scene(), "GameScene": game_scene()}
    return {name + ".json": json.dumps(scene, indent=1) + "\n" for name, scene in scenes.items()}


def check(folder):
    """Compares the files in folder with the generator's output; returns the exit code."""
    texts = scene_texts()
    differ = 0
    for name, text in texts.items():
        path = os.path.join(folder, name)
        try:
            with open(path, encoding="utf-8") as f:
                have = f.read()
        except OSError as e:
            print("%s: cannot be read (%s)" % (path, e.strerror))
            differ += 1
            continue
        if have != text:
            differ += 1
            sys.stdout.writelines(difflib.unified_diff(
                have.splitlines(True), text.splitlines(True), path, "make_scenes.py's " + name))
    extra = sorted(set(n for n in os.listdir(folder) if n.endswith(".json")) - set(texts))
    for name in extra:
        print("%s: not made by the generator" % os.path.join(folder, name))
        differ += 1
    if differ:
        print("%d scene file(s) differ from tools/scenes/make_scenes.py: change the generator, "
              "then run it" % differ)
        return 1
    print("the %d scene files are what the generator makes" % len(texts))
    return 0


def main():
    parser = argparse.ArgumentParser(description="Writes scenes/*.json from the layout above.")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 with a diff when the files differ")
    parser.add_argument("--scenes", default=os.path.join(ROOT, "scenes"),
                        help="the scene folder (default: the repository's scenes/)")
    args = parser.parse_args()
    if args.check:
        return check(args.scenes)
    for name, text in scene_texts().items():
        path = os.path.join(args.scenes, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
