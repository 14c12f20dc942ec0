#!/usr/bin/env python3
"""Broken shipped files, met the way a player meets them.

Copies the shipped assets, breaks some of them, and plays the real program
headless on the copy (BAYPARK_ASSET_DIR): the game must reach its menu, name
every broken file on the notice board and go on without what it cannot use.

  round 1: level 3 holds a rotation too large for a double, the sedan's
           tuning a suspension travel of 1e308, the settings an infinite
           video length: level 3's button is greyed out and marked and does
           not start the level, the sedan is not offered (browsing goes from
           the free car straight to the pickup, and a record that had chosen
           the sedan opens on the free car), the video length stays at its
           shipped value;
  round 2: the car catalog is not JSON: the built-in car is the only one;
  round 3: files that are not plain files or are too large: the player's
           settings file is a named pipe with no writer (a plain read would
           wait for ever), level 4 is 2 MB, the sedan's tuning a link to
           /dev/zero (endless): each is refused with a notice, the game
           starts and the shipped values stand;
  round 4: the player's settings hold a key of 50,000 dotted parts (the TOML
           parser ran out of stack on it) and the catalog is a folder.

usage: broken_files.py BAYPARK WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys

baypark, work = sys.argv[1], sys.argv[2]
source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def play(name, breakers, script, prepare=None, settings="none.toml"):
    root = os.path.join(work, name)
    shutil.rmtree(root, ignore_errors=True)
    assets = os.path.join(root, "assets")
    shutil.copytree(source, assets)
    if prepare:
        prepare(root, assets)
    for path, change in breakers:
        full = os.path.join(assets, path)
        with open(full, encoding="utf-8") as f:
            text = f.read()
        with open(full, "w", encoding="utf-8") as f:
            f.write(change(text))
    scenario = os.path.join(root, "run.scn")
    with open(scenario, "w") as f:
        f.write(script.replace("NOTICES", "dump " + os.path.join(root, "notices.json")) + "dump " + os.path.join(root, "dump.json") + "\n")
    env = dict(os.environ, BAYPARK_ASSET_DIR=assets, BAYPARK_SETTINGS=os.path.join(root, settings))
    run = subprocess.run([baypark, "--headless", "--offline", "--save", os.path.join(root, "save"), "--scenario", scenario],
                         env=env, capture_output=True, text=True, timeout=120)
    check(run.returncode == 0, f"{name}: the program ended with {run.returncode}:\n{run.stdout[-3000:]}\n{run.stderr[-3000:]}")
    dumps = []
    for d in ("notices.json", "dump.json"):
        try:
            with open(os.path.join(root, d)) as f:
                dumps.append(json.load(f))
        except (OSError, ValueError) as e:
            failures.append(f"{name}: no {d}: {e}")
            dumps.append({"notices": [], "shown": [], "scene": -1})
    return dumps


def notice(board, *parts):
    return any(all(p in n for p in parts) for n in board["notices"])


def shown(dump, path):
    return [e for e in dump["shown"] if e["path"].endswith(path)]


# Round 1: a level, a car and a setting.
dump = play("round1", [
    ("levels/003.json", lambda t: t.replace('"rotation": 0}', '"rotation": 1e400}', 1)),
    ("cars/sedan.json", lambda t: t.replace('"travel": 0.2', '"travel": 1e308', 1)),
    ("settings.toml", lambda t: t.replace("video_seconds = 5.0", "video_seconds = inf", 1)),
], """set GAMESTART 1
set Car0 1
set Car1 1
set CurrentPlayer 1
set LevelPlayed 5
wait-until-scene 1 4
wait 0.5
expect-shown NoticeBoard/Card
NOTICES
tap NoticeBoard/Card/Ok
tap MainMenu/Play
expect-shown CarSelection/Specs/Stats0
expect-hidden CarSelection/Specs/Stats1
expect-text CarSelection/Specs/Stats0/Name "City Hatch"
tap CarSelection/Next
expect-shown CarSelection/Specs/Stats2
expect-hidden CarSelection/Specs/Stats1
tap CarSelection/Previous
expect-shown CarSelection/Specs/Stats0
tap CarSelection/Select
tap ModePanel/Modes/Classic/Card
expect-shown LevelSelection/ClassicGrid/Page1/Level3/Button
tap LevelSelection/ClassicGrid/Page1/Level3/Button
frames 5
expect-hidden LoadingPanel
expect-scene 1
""")
board, dump = dump
check(dump["scene"] == 1, "round 1: the menu is not the loaded scene")
check(notice(board, "003.json", "number overflow parsing '1e400'"),
      "round 1: no notice names the broken level file: " + json.dumps(board["notices"]))
check(notice(board, "sedan.json", "/suspension/travel", "is not offered", "named by", "catalog.json at /cars/1/tuning"),
      "round 1: no notice names the broken car tuning: " + json.dumps(board["notices"]))
check(notice(board, "settings.toml", "local_ads.video_seconds"),
      "round 1: no notice names the bad setting: " + json.dumps(board["notices"]))
marks = shown(dump, "Level3/Button/Unavailable")
check(len(marks) == 1 and marks[0].get("text") == "UNAVAILABLE", "round 1: level 3's button is not marked unavailable")
check(not shown(dump, "Level2/Button/Unavailable"), "round 1: level 2 is marked unavailable")

# Round 2: the catalog.
dump = play("round2", [("cars/catalog.json", lambda t: t[: len(t) // 2])], """wait-until-scene 1 4
wait 0.5
expect-shown NoticeBoard/Card
NOTICES
tap NoticeBoard/Card/Ok
tap MainMenu/Play
expect-text CarSelection/Specs/Stats0/Name "City Hatch"
expect-hidden CarSelection/Next
tap CarSelection/Select
expect-key CurrentPlayer 0
""")
board, dump = dump
check(dump["scene"] == 1, "round 2: the menu is not the loaded scene")
check(notice(board, "catalog.json", "only the built-in car is offered"),
      "round 2: no notice names the broken catalog: " + json.dumps(board["notices"]))


# Round 3: a named pipe, a file too large and a link to an endless device.
def round3(root, assets):
    os.mkfifo(os.path.join(root, "pipe.toml"))
    level = os.path.join(assets, "levels", "004.json")
    with open(level, encoding="utf-8") as f:
        text = f.read()
    with open(level, "w", encoding="utf-8") as f:
        f.write(text + " " * (2 * 1024 * 1024))  # still valid JSON
    os.remove(os.path.join(assets, "cars", "sedan.json"))
    os.symlink("/dev/zero", os.path.join(assets, "cars", "sedan.json"))


dump = play("round3", [], """set GAMESTART 1
set Car0 1
set LevelPlayed 5
wait-until-scene 1 4
wait 0.5
expect-shown NoticeBoard/Card
NOTICES
tap NoticeBoard/Card/Ok
tap MainMenu/Play
tap CarSelection/Next
expect-shown CarSelection/Specs/Stats2
expect-hidden CarSelection/Specs/Stats1
tap CarSelection/Previous
tap CarSelection/Select
tap ModePanel/Modes/Classic/Card
expect-shown LevelSelection/ClassicGrid/Page1/Level4/Button
""", prepare=round3, settings="pipe.toml")
board, dump = dump
check(dump["scene"] == 1, "round 3: the menu is not the loaded scene")
check(notice(board, "pipe.toml", "named pipe (FIFO), not a regular file"),
      "round 3: no notice names the settings file that is a named pipe: " + json.dumps(board["notices"]))
check(notice(board, "004.json", "is 2", "more than the 1 MB"),
      "round 3: no notice names the level file that is too large: " + json.dumps(board["notices"]))
check(notice(board, "sedan.json", "/dev/zero", "is not offered"),
      "round 3: no notice names the tuning that leads to /dev/zero: " + json.dumps(board["notices"]))
marks = shown(dump, "Level4/Button/Unavailable")
check(len(marks) == 1 and marks[0].get("text") == "UNAVAILABLE", "round 3: level 4's button is not marked unavailable")


# Round 4: a settings key deep enough to run the parser out of stack, and a folder for the catalog.
def round4(root, assets):
    with open(os.path.join(root, "deep.toml"), "w") as f:
        f.write("[ads]\napp_id = \"mine\"\n" + ".".join(["a"] * 50000) + " = 1\n")
    catalog = os.path.join(assets, "cars", "catalog.json")
    os.remove(catalog)
    os.mkdir(catalog)


dump = play("round4", [], """wait-until-scene 1 4
wait 0.5
expect-shown NoticeBoard/Card
NOTICES
tap NoticeBoard/Card/Ok
tap MainMenu/Play
expect-text CarSelection/Specs/Stats0/Name "City Hatch"
expect-hidden CarSelection/Next
""", prepare=round4, settings="deep.toml")
board, dump = dump
check(dump["scene"] == 1, "round 4: the menu is not the loaded scene")
check(notice(board, "deep.toml:3:", "a key of more than 16 dotted parts", "the file is ignored"),
      "round 4: no notice names the settings key that is too deep: " + json.dumps(board["notices"]))
check(notice(board, "catalog.json", "is a folder", "only the built-in car is offered"),
      "round 4: no notice names the catalog that is a folder: " + json.dumps(board["notices"]))

if failures:
    print("\n".join(failures), file=sys.stderr)
    sys.exit(1)
print("broken files: every one named on the notice board; the game went on without them")
