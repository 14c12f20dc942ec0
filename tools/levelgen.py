#!/usr/bin/env python3
"""Baypark level generator: writes assets/levels/011.json ... 100.json.

Every level is a course of pieces laid one after the other from the start
(the car at the origin facing +Z): lanes, bends, chicanes, slaloms, gates of
cones, boom gates, junctions where the gear changes, a car that drives off
out of the way, cranes that lift a box out of a row or set boxes down beside
a bay, and one of the endings (a bay ahead, an angled stall off the aisle, a
reverse into a side bay, a parallel park between cars, in one move or with a
back-and-forth, a lift up to a deck). Every mode lays its levels from a plan
with one entry per level (CLASSIC_PLAN, MODERN_PLAN, HURDLE_PLAN,
CHALLENGE_PLAN), so no two levels of a mode open or end alike. Each piece adds its props and the stretch of driving
line through it, so the line is known by construction; the level is then
checked before it is written:

  * every point of the driving line keeps LINE_CLEARANCE metres from every
    solid prop (cone, barrier, block, container, parked car, lamp, gate post);
  * nothing closes the bay's far end past its end line (CLOSURE_REACH), so a
    car resting against its barrier stands within the lines;
  * a model of the autopilot (same pursuit, speed and gear rules) drives a
    hatch along the line: its body keeps BODY_CLEARANCE from every solid prop
    and parks it with the whole body within the bay's lines;
  * the course stays inside the play area the mode scenery leaves free.

A course that fails a check is laid again from the next variant of its seed;
everything is seeded by the level number, so a run always writes the same
files. Usage:

  tools/levelgen.py            write the levels (assets/levels next to tools/)
  tools/levelgen.py --check    only report; exit 1 when a written file differs
  tools/levelgen.py --only 42  build one level and print a summary of it

Python 3 standard library only.
"""

import argparse
import json
import os
import sys

from courses.rules import FIRST, LAST, LevelError
from courses.plans import make


# --- writing ---------------------------------------------------------------

def dumps(data, par=None):
    """JSON in the layout of the hand-made files: one prop and one point a line.
    par: the level's par, which tools/difficulty.py sets; kept as it is."""
    def one(v):
        return json.dumps(v, separators=(", ", ": "))
    lines = ["{"]
    lines.append('  "number": %d,' % data["number"])
    lines.append('  "title": %s,' % json.dumps(data["title"]))
    if par is not None:
        lines.append('  "par": %s,' % json.dumps(par))
    lines.append('  "placement": %s,' % one(data["placement"]))
    lines.append('  "props": [')
    lines.append(",\n".join("    " + one(p) for p in data["props"]))
    lines.append("  ],")
    lines.append('  "bay": %s,' % one(data["bay"]))
    lines.append('  "drivingLine": [')
    lines.append(",\n".join("    " + one(p) for p in data["drivingLine"]))
    if data.get("traffic"):
        lines.append("  ],")
        lines.append('  "traffic": [')
        lines.append(",\n".join("    " + one(t) for t in data["traffic"]))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "levels"))
    ap.add_argument("--check", action="store_true", help="write nothing; fail when a file differs")
    ap.add_argument("--only", type=int, help="one level number")
    args = ap.parse_args(argv)
    numbers = [args.only] if args.only else list(range(FIRST, LAST + 1))
    differ, failed = [], []
    for n in numbers:
        if n < FIRST or n > LAST:
            print("levelgen: level %d is not made by the generator (%d to %d are)" % (n, FIRST, LAST), file=sys.stderr)
            return 2
        try:
            c, (t, closest, what), variant = make(n)
        except LevelError as e:
            print("levelgen: %s" % e, file=sys.stderr)
            failed.append(n)
            continue
        path = os.path.join(args.out, "%03d.json" % n)
        old = open(path).read() if os.path.exists(path) else None
        try:
            par = json.loads(old).get("par") if old else None
        except ValueError:
            par = None
        text = dumps(c.data(), par)
        if args.check:
            if old != text:
                differ.append(path)
        elif old != text:
            with open(path, "w") as f:
                f.write(text)
        if args.only or os.environ.get("LEVELGEN_VERBOSE"):
            print("level %d (%s), variant %d: %d props, %d line points, %.0f s, closest %.2f m (%s)"
                  % (n, c.title, variant, len(c.props), len(c.line), t, closest, what))
    if failed:
        print("levelgen: no level written for %s" % ", ".join(map(str, failed)), file=sys.stderr)
    if differ:
        print("levelgen: out of date: %s" % ", ".join(differ), file=sys.stderr)
    return 1 if failed or differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
