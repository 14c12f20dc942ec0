#!/usr/bin/env python3
"""A gentle level made hard fails the difficulty check.

    hard_gentle_level.py BUILD WORK

Copies the level files, the tools and the committed table into WORK, closes
level 4's lane in on its driving line (1.6 m either side instead of 4), and
runs `tools/difficulty.py --check --drive` there: it must fail, naming level
4 and how few of the novices now park it against what the table says. The
untouched copy has already passed the same check (Levels.DifficultyTableUpToDate).
"""

import json
import math
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def nearest_on_line(line, x, z):
    best = None
    for (a, b), (c, d) in zip(line, line[1:]):
        dx, dz = c - a, d - b
        length = dx * dx + dz * dz
        t = max(0.0, min(1.0, ((x - a) * dx + (z - b) * dz) / length)) if length else 0.0
        px, pz = a + t * dx, b + t * dz
        gap = math.hypot(x - px, z - pz)
        if best is None or gap < best[0]:
            best = (gap, px, pz)
    return best


def narrow_level_4(path):
    with open(path) as f:
        level = json.load(f)
    line = [(0.0, 0.0)] + [tuple(p["at"]) for p in level["drivingLine"]]
    moved = 0
    for prop in level["props"]:
        x, y, z = prop["position"]
        if prop["kind"] != "cone" or z >= 19:  # the lane, not the bay's own cones
            continue
        gap, px, pz = nearest_on_line(line, x, z)
        if gap > 2.0:
            k = 1.6 / gap
            prop["position"] = [round(px + (x - px) * k, 2), y, round(pz + (z - pz) * k, 2)]
            moved += 1
    with open(path, "w") as f:
        json.dump(level, f, indent=1)
    return moved


def main(build, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for part in ("assets", "tools", "docs"):
        shutil.copytree(os.path.join(ROOT, part), os.path.join(work, part))
    moved = narrow_level_4(os.path.join(work, "assets", "levels", "004.json"))
    if moved < 10:
        sys.exit(f"level 4 has only {moved} lane cones to move; the test no longer makes it hard")
    p = subprocess.run([sys.executable, os.path.join(work, "tools", "difficulty.py"), "--check", "--drive", "-j", "2",
                        "--build", build], capture_output=True, text=True)
    out = p.stdout + p.stderr
    print(out)
    if p.returncode == 0:
        sys.exit("the check passed a level 4 whose lane is closed in on the car")
    if "level 4: novices 1 to" not in out or "the table says" not in out:
        sys.exit("the check failed, but not because the novices park level 4 less often than the table says")
    print(f"level 4 made hard ({moved} cones moved in): the check fails")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
