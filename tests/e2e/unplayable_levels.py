#!/usr/bin/env python3
"""Levels that cannot be played, met the way a player meets them.

Copies the shipped assets, breaks or removes level files, and plays the real
program headless on the copy (BAYPARK_ASSET_DIR), through the screen:

  next:    level 8 is broken and 50.json is gone: NEXT on level 7's completion
           panel says level 8 is skipped and starts level 9 (its badge reads
           9); the stored progress stays 7; the notice board names the broken
           file, the skip and the missing file;
  grid:    with level 8 broken and a progress of 7, level 9's button is open
           in the grid (8 stays greyed out); with level 20 broken and a
           progress of 19, Modern opens and level 21 starts; the progress is
           unchanged;
  the end: levels 99 and 100 are broken: NEXT after level 98 goes to the
           menu, whose notice board says no level after 98 can be played;
  none:    the level folder is empty: the notice board says no level can be
           played, naming the folder.

usage: unplayable_levels.py BAYPARK WORK_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys

baypark, work = sys.argv[1], sys.argv[2]
source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def spoil(text):
    # A level number too large for a double: the file is left out at the start.
    spoilt = re.sub(r'"number": [0-9]+', '"number": 1e400', text, count=1)
    assert spoilt != text
    return spoilt


def play(name, broken, removed, script):
    root = os.path.join(work, name)
    shutil.rmtree(root, ignore_errors=True)
    assets = os.path.join(root, "assets")
    shutil.copytree(source, assets)
    for n in broken:
        path = os.path.join(assets, "levels", "%03d.json" % n)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(spoil(text))
    for n in removed:
        os.remove(os.path.join(assets, "levels", "%03d.json" % n))
    scenario = os.path.join(root, "run.scn")
    out = os.path.join(root, "dump.json")
    with open(scenario, "w") as f:
        f.write(script.replace("DUMP", "dump " + out))
    env = dict(os.environ, BAYPARK_ASSET_DIR=assets, BAYPARK_SETTINGS=os.path.join(root, "none.toml"))
    run = subprocess.run([baypark, "--headless", "--save", os.path.join(root, "save"), "--scenario", scenario],
                         env=env, capture_output=True, text=True, timeout=240)
    check(run.returncode == 0, f"{name}: the program ended with {run.returncode}:\n{run.stdout[-3000:]}\n{run.stderr[-3000:]}")
    try:
        with open(out) as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        failures.append(f"{name}: no dump: {e}")
        return {"notices": [], "shown": [], "scene": -1}


def notice(dump, *parts):
    return any(all(p in n for p in parts) for n in dump["notices"])


# NEXT steps over the broken level 8 and plays level 9.
dump = play("next", [8], [50], """flags --offline --autopilot --level 7
set LevelPlayed 6
wait-until-key LevelPlayed 7 90
wait-until-shown CompletePanel 5
wait 0.5
tap CompletePanel/Card/Buttons/Next
expect-key LEVELNUMBER 9
expect-key Mode 1
expect-text LoadingPanel/Note "LEVEL 8 CANNOT BE PLAYED - ON TO LEVEL 9"
wait-until-text LevelBadge/Number "9" 6
expect-hidden LoadingPanel
expect-car frozen = no
expect-key LevelPlayed 7
DUMP
""")
check(dump["scene"] == 2, "next: the gameplay scene is not the loaded one")
check(notice(dump, "Level 8 cannot be played and was skipped", "008.json"),
      "next: no notice names the skipped level and its file: " + json.dumps(dump["notices"]))
check(notice(dump, "050.json is missing", "level 50"), "next: no notice names the missing file: " + json.dumps(dump["notices"]))

# The grid: a broken level bars neither the next level nor the next mode.
dump = play("grid", [8, 20], [], """flags --offline
set GAMESTART 1
set Car0 1
set LevelPlayed 7
wait-until-scene 1 4
wait 0.5
tap NoticeBoard/Card/Ok
tap MainMenu/Play
tap CarSelection/Select
tap ModePanel/Modes/Classic/Card
expect-shown LevelSelection/ClassicGrid/Page1/Level8/Button/Unavailable
expect-tappable LevelSelection/ClassicGrid/Page1/Level9/Button
expect-shown LevelSelection/ClassicGrid/Page1/Level9/Highlight
expect-hidden LevelSelection/ClassicGrid/Page1/Level10/Button
set LevelPlayed 19
load 1
wait-until-scene 1 2
wait 0.5
expect-hidden NoticeBoard/Card
tap MainMenu/Play
tap CarSelection/Select
tap ModePanel/Modes/Modern/Card
expect-key Mode 2
tap LevelSelection/ModernGrid/Page1/Level21/Button
expect-key LEVELNUMBER 21
wait-until-scene 2 7
expect-key LevelPlayed 19
DUMP
""")
check(dump["scene"] == 2, "grid: level 21 did not start")

# Nothing playable after level 98: NEXT leads back to the menu, which says so.
dump = play("end", [99, 100], [], """flags --offline --autopilot --level 98
wait-until-key LevelPlayed 98 120
wait-until-shown CompletePanel 5
wait 0.5
tap CompletePanel/Card/Buttons/Next
wait-until-scene 1 3
wait 0.5
expect-shown NoticeBoard/Card
expect-key LEVELNUMBER 98
expect-key LevelPlayed 98
DUMP
""")
check(dump["scene"] == 1, "the end: NEXT did not lead to the menu")
check(notice(dump, "No level after level 98 can be played"), "the end: the menu does not say why: " + json.dumps(dump["notices"]))
check(notice(dump, "Level 99 cannot be played and was skipped", "099.json") and notice(dump, "Level 100", "100.json"),
      "the end: the skipped levels are not named: " + json.dumps(dump["notices"]))

# No level files at all.
dump = play("none", [], range(1, 101), """flags --offline
wait-until-scene 1 4
wait 0.5
expect-shown NoticeBoard/Card
DUMP
""")
check(notice(dump, "No level can be played", "levels: no level files (001.json to 100.json)"),
      "none: the notice board does not say that no level can be played: " + json.dumps(dump["notices"]))

if failures:
    print("\n".join(failures), file=sys.stderr)
    sys.exit(1)
print("unplayable levels: named, stepped over by NEXT, passed by the grid's locks")
