#!/usr/bin/env python3
"""The measured difficulty of every level: a table, its page and a plot.

    tools/difficulty.py [--build build] [-j 4]
        drives every level with the autopilot (build/baypark_levelrun) and with
        NOVICE_SEEDS novices, measures its file, and writes docs/levels.tsv,
        docs/levels.md and docs/levels.svg
    tools/difficulty.py --from-table
        rewrites the page and the plot from the committed table, driving nothing
    tools/difficulty.py --check [--drive]
        writes nothing; fails when the table's file measurements, the page or
        the plot are out of date with the level files (with --drive, also
        when the runs measure otherwise than the table says, beyond
        RUN_TOLERANCE, and when the first LIVE_SEEDS novices park the gentle
        levels otherwise than the table says, beyond NOVICE_TOLERANCE)
    tools/difficulty.py --curve
        fails when the curve has a spike (see CURVE_MARGIN), or when the
        novices find a level of the gentle start hard (see GENTLE_*)
    tools/difficulty.py --variety
        fails when two levels of a mode share their opening or their ending
        (see SHARED_SIMILARITY)
    tools/difficulty.py --variety --curve --mode Classic --mode Modern
        the same checks for the named modes only (--mode may be repeated)

Measured from the level file (assets/levels/NNN.json), along the driving line
from the start (origin, facing +Z): its length, its turns (runs of heading
change of one hand totalling at least 30 degrees) and the tightest radius
among them, the gear changes and reverse stretches, the bay's kind and its
spare width and length over the first car of the catalogue.

Measured from the autopilot's run in the real gameplay scene (fingers on the
touch controls): the least clearance between the car's body and any solid
collider in its height band, the distance driven (and backwards), the time
and the gear changes the car made.

Measured from NOVICE_SEEDS runs of the novice (the same fingers as a new
player's: a reaction time late, slower, aiming a little off, the steering
buttons in short presses; content/gameplay/AutopilotNovice.h): how many of
them park, and the hits they take on the way.

Python 3, standard library only.
"""

import argparse
import json
import math
import os
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "assets", "levels")
TABLE = os.path.join(ROOT, "docs", "levels.tsv")
PAGE = os.path.join(ROOT, "docs", "levels.md")
PLOT = os.path.join(ROOT, "docs", "levels.svg")

MODES = [("Classic", 1, 20), ("Modern", 21, 40), ("Cone hurdles", 41, 75), ("Challenge", 76, 100)]
MODE_COLOURS = {"Classic": "#2f7ed8", "Modern": "#8e44ad", "Cone hurdles": "#e67e22", "Challenge": "#c0392b"}

# No level may be harder than the hardest of the next five of its mode by
# more than this (the curve may dip, but not spike).
CURVE_MARGIN = 1.5

# How far a fresh run may measure from the table (another machine's floating
# point may round a step differently).
RUN_TOLERANCE = {"clearance_m": 0.05, "driven_m": 1.5, "seconds": 1.5, "shifts": 0, "waited_s": 1.5}

# Openings and endings: the solid props within OPENING_RADIUS of the start,
# and within ENDING_RADIUS of the bay seen from the bay (with the bay's
# kind), as sets of (kind, material, x, z) rounded to the metre. Two levels
# share one when the sets overlap by this much (shared / all).
OPENING_RADIUS = 16.0
ENDING_RADIUS = 12.0
SHARED_SIMILARITY = 0.8

# The novices: how many drive each level, and what the start of the game
# must be for them. Levels 1 to GENTLE_LAST are gentle: each parked by at
# least GENTLE_RATE percent of them, none more than GENTLE_DROP points below
# the level before.
NOVICE_SEEDS = 20
GENTLE_LAST = 10
GENTLE_RATE = 80
GENTLE_DROP = 25
# The suite drives the first LIVE_SEEDS novices on the gentle levels and
# compares their parks with the table's runs of the same seeds (one run in
# ten may come out otherwise on another machine's floating point).
LIVE_SEEDS = 10
NOVICE_TOLERANCE = 10

TURN_MIN_DEGREES = 30.0   # a turn is at least this much heading change of one hand
VERTEX_MIN_DEGREES = 3.0  # smaller changes at a point count as straight

COLUMNS = ["number", "mode", "title", "kind", "line_m", "turns", "tightest_m", "gear_changes", "reverse_stretches",
           "reverse_m", "spare_width_m", "spare_length_m", "traffic", "clearance_m", "driven_m", "seconds", "shifts",
           "waited_s", "difficulty", "novice_runs", "novice_rate", "novice_hits"]
FILE_COLUMNS = ["number", "mode", "title", "kind", "line_m", "turns", "tightest_m", "gear_changes",
                "reverse_stretches", "reverse_m", "spare_width_m", "spare_length_m", "traffic"]


def mode_of(n):
    for name, first, last in MODES:
        if first <= n <= last:
            return name
    return "Challenge"


def wrap(a):
    while a > 180.0:
        a -= 360.0
    while a <= -180.0:
        a += 360.0
    return a


def heading(dx, dz):
    """Degrees clockwise from +Z (towards +X, the car's right)."""
    return math.degrees(math.atan2(dx, dz))


def line_measures(level):
    points = [((0.0, 0.0), "D")] + [(tuple(p["at"]), p.get("gear", "D")) for p in level["drivingLine"]]
    segs = []  # (length, car heading, gear) of each stretch
    for (a, _), (b, gear) in zip(points, points[1:]):
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        if length < 1e-6:
            continue
        h = heading(dx, dz)
        if gear == "R":
            h = wrap(h + 180.0)  # backing: the car faces away from its way
        segs.append((length, h, gear))
    total = sum(s[0] for s in segs)
    # Turns: runs of one hand's heading change at the points between stretches.
    turns, radii = 0, []
    prev_h, prev_len = 0.0, 0.0  # the car starts facing +Z
    run_angle, run_len, run_sign = 0.0, 0.0, 0

    def close():
        nonlocal turns
        if abs(run_angle) >= TURN_MIN_DEGREES:
            turns += 1
            radii.append(run_len / math.radians(abs(run_angle)))

    for length, h, _ in segs:
        d = wrap(h - prev_h)
        if abs(d) < VERTEX_MIN_DEGREES:
            close()
            run_angle, run_len, run_sign = 0.0, 0.0, 0
        else:
            sign = 1 if d > 0 else -1
            # the arc a point stands for: half of each stretch either side, at most 3 m each
            share = min(prev_len, 6.0) / 2.0 + min(length, 6.0) / 2.0
            if sign != run_sign:
                close()
                run_angle, run_len, run_sign = 0.0, 0.0, sign
            run_angle += d
            run_len += share
        prev_h, prev_len = h, length
    close()
    gears = [g for _, g in points]
    changes = sum(1 for a, b in zip(gears, gears[1:]) if a != b)
    stretches = sum(1 for i, g in enumerate(gears) if g == "R" and (i == 0 or gears[i - 1] != "R"))
    reverse_m = sum(s[0] for s in segs if s[2] == "R")
    return total, turns, (min(radii) if radii else None), changes, stretches, reverse_m


def between_cars_nose_to_tail(level):
    """A parked car stands in line with the bay in front of it and behind it
    (a parallel gap shorter than 7 m)."""
    bay = level["bay"]
    half = bay.get("size", [3.0, 5.5])[1] / 2.0
    a = math.radians(bay.get("rotation", 0.0))
    ahead = behind = False
    for p in level["props"]:
        if p["kind"] != "parkedCar":
            continue
        dx, dz = p["position"][0] - bay["position"][0], p["position"][2] - bay["position"][2]
        along = dx * math.sin(a) + dz * math.cos(a)
        if abs(dx * math.cos(a) - dz * math.sin(a)) > 0.6 or not half < abs(along) <= half + 3.5:
            continue
        if along > 0:
            ahead = True
        else:
            behind = True
    return ahead and behind


def bay_kind(level):
    bay = level["bay"]
    length = bay.get("size", [3.0, 5.5])[1]
    lift = any(p["kind"] == "trigger" and p.get("tag") == "ContainerUp" for p in level["props"])
    if lift or bay["position"][1] > 0.5:
        return "lift"
    if length >= 7.0 or between_cars_nose_to_tail(level):
        return "parallel"
    rot = bay.get("rotation", 0.0) % 90.0
    if min(rot, 90.0 - rot) > 5.0:
        return "angled"
    if level["drivingLine"][-1].get("gear", "D") == "R":
        return "reverse"
    return "ahead"


def file_row(level, car_width, car_length):
    n = level["number"]
    total, turns, tightest, changes, stretches, reverse_m = line_measures(level)
    w, l = level["bay"].get("size", [3.0, 5.5])
    return {
        "number": n, "mode": mode_of(n), "title": level.get("title", ""), "kind": bay_kind(level),
        "line_m": round(total, 1), "turns": turns, "tightest_m": round(tightest, 1) if tightest else "",
        "gear_changes": changes, "reverse_stretches": stretches, "reverse_m": round(reverse_m, 1),
        "spare_width_m": round(w - car_width, 2), "spare_length_m": round(l - car_length, 2),
        "traffic": len(level.get("traffic", [])),
    }


KIND_WEIGHT = {"ahead": 0.0, "reverse": 1.0, "angled": 0.7, "lift": 1.5, "parallel": 2.0}


def difficulty(row):
    """One number per level; the parts are listed on the page."""
    d = float(row["line_m"]) / 60.0
    d += 0.4 * int(row["turns"])
    if row["tightest_m"] != "":
        d += min(8.0 / max(float(row["tightest_m"]), 1.0), 3.0)
    d += min(0.6 / max(float(row["clearance_m"]), 0.1), 4.0)
    d += 0.8 * int(row["gear_changes"]) + float(row["reverse_m"]) / 25.0
    d += KIND_WEIGHT[row["kind"]]
    d += min(0.5 / max(float(row["spare_width_m"]), 0.2), 2.5)
    if row["kind"] == "parallel":
        d += min(1.5 / max(float(row["spare_length_m"]), 0.3), 5.0)
    # Traffic to look out for, and the gaps the autopilot stood for.
    d += 0.5 * int(row.get("traffic") or 0) + min(float(row.get("waited_s") or 0) / 8.0, 1.0)
    return round(d, 2)


def _solid(p):
    return p["kind"] not in ("coin", "trigger")


def opening_of(level):
    out = set()
    for p in level["props"]:
        x, _, z = p["position"]
        if _solid(p) and math.hypot(x, z) <= OPENING_RADIUS:
            out.add((p["kind"], p.get("material", ""), round(x), round(z)))
    return frozenset(out)


def ending_of(level):
    bay = level["bay"]
    bx, _, bz = bay["position"]
    a = math.radians(bay.get("rotation", 0.0))
    out = {("bay", bay_kind(level))}
    for p in level["props"]:
        x, _, z = p["position"]
        dx, dz = x - bx, z - bz
        if _solid(p) and math.hypot(dx, dz) <= ENDING_RADIUS:
            # into the bay's own frame: its +Z the way the car goes in
            out.add((p["kind"], p.get("material", ""), round(dx * math.cos(a) - dz * math.sin(a)),
                     round(dx * math.sin(a) + dz * math.cos(a))))
    return frozenset(out)


def similarity(a, b):
    return len(a & b) / max(1, len(a | b))


def shared_parts(levels, modes=None):
    """Pairs of levels of one mode whose openings or endings are alike: (mode, part, a, b, similarity)."""
    out = []
    for name, first, last in MODES:
        if modes and name not in modes:
            continue
        ns = [n for n in sorted(levels) if first <= n <= last]
        for part, of in (("opening", opening_of), ("ending", ending_of)):
            sigs = {n: of(levels[n]) for n in ns}
            for i, a in enumerate(ns):
                for b in ns[i + 1:]:
                    sim = similarity(sigs[a], sigs[b])
                    if sim >= SHARED_SIMILARITY:
                        out.append((name, part, a, b, sim))
    return out


def load_levels():
    levels = {}
    for name in sorted(os.listdir(LEVELS)):
        if name.endswith(".json") and name[:-5].isdigit():
            path = os.path.join(LEVELS, name)
            with open(path) as f:
                try:
                    levels[int(name[:-5])] = json.load(f)
                except json.JSONDecodeError as e:
                    sys.exit(f"{path}: {e}")
    return levels


def drive_all(build, numbers, jobs):
    runs = run_levelrun(build, [numbers[i::jobs] for i in range(jobs)], jobs)
    bad = [r for r in runs if not r["parked"]]
    if bad:
        sys.exit("difficulty.py: the autopilot did not park " +
                 "; ".join(f"level {r['number']} ({r['stuck'] or 'failed'})" for r in bad))
    return {r["number"]: r for r in runs}


def run_levelrun(build, chunks, jobs, novice=None):
    """Runs baypark_levelrun on each chunk of level numbers (in `jobs` processes) and answers its lines."""
    tool = os.path.join(build, "baypark_levelrun")
    if not os.access(tool, os.X_OK):
        sys.exit(f"difficulty.py: {tool} is missing; build it first (cmake --build {build} --target baypark_levelrun)")
    per = len(novice) if novice else 1

    def one(chunk):
        if not chunk:
            return []
        seeds = ["--novice", ",".join(str(x) for x in novice)] if novice else []
        p = subprocess.run([tool] + seeds + [str(n) for n in chunk], capture_output=True, text=True,
                           env=dict(os.environ, BAYPARK_SOURCE_DIR=ROOT))
        runs = [json.loads(line) for line in p.stdout.splitlines() if line.startswith("{")]
        if len(runs) != len(chunk) * per:
            sys.exit(f"difficulty.py: baypark_levelrun {' '.join(seeds)} {chunk} stopped early:\n{p.stderr[-2000:]}")
        return runs

    with ThreadPoolExecutor(jobs) as pool:
        return [r for rs in pool.map(one, chunks) for r in rs]


def drive_novices(build, numbers, seeds, jobs):
    """{level: its novice runs in seed order}."""
    # Small chunks: the levels differ much in length.
    chunks = [[n] for n in numbers]
    out = {}
    for r in run_levelrun(build, chunks, jobs, seeds):
        out.setdefault(r["number"], []).append(r)
    return {n: sorted(rs, key=lambda r: r["seed"]) for n, rs in out.items()}


def novice_mark(run):
    """One letter per run: the hits of a park (0 to 2), x for a failure (the third hit), s for giving up."""
    if run["parked"]:
        return str(run["hits"])
    return "x" if run["failed"] else "s"


def novice_rate(marks):
    return round(100 * sum(m.isdigit() for m in marks) / len(marks)) if marks else 0


def novice_columns(runs):
    marks = "".join(novice_mark(r) for r in runs)
    return {"novice_runs": marks, "novice_rate": novice_rate(marks),
            "novice_hits": round(sum(r["hits"] for r in runs) / len(runs), 2)}


def gentle_faults(rows, rate_of=lambda r: int(r["novice_rate"])):
    """The gentle start's faults: a level the novices park too seldom, or far more seldom than the one before."""
    faults = []
    before = None
    for r in sorted(rows, key=lambda r: int(r["number"])):
        n = int(r["number"])
        if n > GENTLE_LAST:
            break
        rate = rate_of(r)
        if rate < GENTLE_RATE:
            faults.append(f"level {n}: the novices park it {rate}% of the time, under the gentle start's {GENTLE_RATE}%")
        if before is not None and rate < before[1] - GENTLE_DROP:
            faults.append(f"level {n}: the novices park it {rate}% of the time, more than {GENTLE_DROP} points "
                          f"below level {before[0]} ({before[1]}%)")
        before = (n, rate)
    return faults


def read_table():
    """The rows, and the car's (width, length) from the first line."""
    with open(TABLE) as f:
        lines = f.read().splitlines()
    try:
        _, w, l = lines[0].split("\t")
        car = (float(w), float(l))
    except (IndexError, ValueError):
        sys.exit(f"{TABLE}: line 1: not \"car<TAB>width<TAB>length\"")
    lines = lines[1:]
    head = lines[0].split("\t") if lines else []
    if head != COLUMNS:
        sys.exit(f"{TABLE}: line 1: the columns are not {COLUMNS}")
    rows = []
    for i, line in enumerate(lines[1:], 3):
        cells = line.split("\t")
        if len(cells) != len(COLUMNS):
            sys.exit(f"{TABLE}: line {i}: {len(cells)} cells, not {len(COLUMNS)}")
        rows.append(dict(zip(COLUMNS, cells)))
    return rows, car


def table_text(rows, car):
    out = [f"car\t{car[0]:.3f}\t{car[1]:.3f}", "\t".join(COLUMNS)]
    for r in rows:
        out.append("\t".join(str(r[c]) for c in COLUMNS))
    return "\n".join(out) + "\n"


def mode_rows(rows, mode):
    return [r for r in rows if r["mode"] == mode]


def curve_faults(rows, modes=None):
    """Levels harder than the hardest of the next five of their mode by more than the margin."""
    faults = []
    for name, _, _ in MODES:
        if modes and name not in modes:
            continue
        ms = mode_rows(rows, name)
        for i, r in enumerate(ms):
            nxt = ms[i + 1:i + 6]
            if not nxt:
                continue
            top = max(float(x["difficulty"]) for x in nxt)
            if float(r["difficulty"]) > top + CURVE_MARGIN:
                faults.append(f"level {r['number']} ({name}): difficulty {r['difficulty']} is more than "
                              f"{CURVE_MARGIN} above the hardest of the next {len(nxt)} ({top:.2f})")
    return faults


def deciles(ms):
    """The mode's levels cut into ten groups in order: (first, last, median, max, lowest novice rate) of each."""
    out = []
    n = len(ms)
    for k in range(10):
        part = ms[k * n // 10:(k + 1) * n // 10]
        if part:
            ds = [float(r["difficulty"]) for r in part]
            out.append((part[0]["number"], part[-1]["number"], statistics.median(ds), max(ds),
                        min(int(r["novice_rate"]) for r in part)))
    return out


def page_text(rows, levels=None):
    L = ["# Levels and their difficulty", "",
         "Generated by `tools/difficulty.py` from `docs/levels.tsv`; do not edit by hand.",
         "Run `tools/difficulty.py` after changing a level (it drives every level with the",
         "autopilot through the touch controls), or `tools/difficulty.py --from-table` to",
         "rewrite this page and the plot alone. `tools/difficulty.py --check` (in the test",
         "suite) fails when the table is out of date with the level files or the curve",
         f"has a spike: a level more than {CURVE_MARGIN} harder than the hardest of the next five of its mode,",
         f"or when the novices find the gentle start hard (levels 1 to {GENTLE_LAST}, below).",
         "", "![difficulty by level, and how often the novices park](levels.svg)", "",
         "## The novices", "",
         f"Each level is driven by {NOVICE_SEEDS} novices (seeds 1 to {NOVICE_SEEDS}): the autopilot's plan acted on",
         "as a new player's hands would, through the same touch buttons: about a quarter of a second",
         "late, at 60 to 75 % of the line's pace, with a wandering error in the aim, the steering",
         "buttons in presses of a tenth of a second or more and the pedals in holds, looking",
         "further ahead than the autopilot; pinned against a prop, a novice backs off three metres",
         "along the way it came and tries again. *Parks* is the share of",
         "them that park; *hits* the mean hits they took (a third hit fails the level). The runs",
         "column has one mark a novice: the hits of a park (0 to 2), x for a failure, s for one who",
         "gave up.", "",
         f"The gentle start: each of levels 1 to {GENTLE_LAST} is parked by at least {GENTLE_RATE} % of the novices,",
         f"and none by more than {GENTLE_DROP} points fewer than the level before. The suite drives novices",
         f"1 to {LIVE_SEEDS} on these levels and compares them with the table. After a change to the car,",
         "the props or the autopilot, `tools/difficulty.py -j 8` drives everything again (about",
         "35 s on eight cores; the novices are most of it).", "",
         "| # | title | parks % | hits | runs |", "|---|---|---|---|---|"]
    for r in rows:
        if int(r["number"]) <= GENTLE_LAST:
            L.append(f"| {r['number']} | {r['title']} | {r['novice_rate']} | {r['novice_hits']} | `{r['novice_runs']}` |")
    gentle = gentle_faults(rows)
    L += [""] + ([f"- {f}" for f in gentle] if gentle else ["The start is gentle: no level breaks the rule."])
    L += ["",
         "## How difficulty is counted", "",
         "| part | adds |", "|---|---|",
         "| driving line | its length / 60 m |",
         "| turns | 0.4 each (a turn: at least 30° of heading change of one hand) |",
         "| tightest turn | 8 m / its radius (at most 3) |",
         "| clearance | 0.6 m / the least gap between the car's body and a solid prop on the autopilot's run (at most 4) |",
         "| gears | 0.8 per gear change, and reverse metres / 25 |",
         "| bay kind | ahead 0, angled 0.7, reverse 1, lift 1.5, parallel 2 |",
         "| spare width | 0.5 m / (bay width − car width) (at most 2.5) |",
         "| parallel bays | also 1.5 m / (bay length − car length) (at most 5) |",
         "| traffic | 0.5 per vehicle of the level's traffic, and the seconds the autopilot stood for a gap / 8 (at most 1) |",
         "", "Spare width and length are over the first car of the catalogue, which the autopilot drives.",
         "Kinds: *lift* (a ContainerUp plate carries the car to a deck), *parallel* (a bay 7 m long or more,",
         "or one with parked cars in line with it in front and behind), *angled* (a bay at an angle to the lot's",
         "grid), *reverse* (backed into), *ahead*.",
         "", "## By mode", "",
         "Median and highest difficulty of each tenth of the mode's levels, in order, and the",
         "fewest novices that park one of them.", ""]
    for name, _, _ in MODES:
        ms = mode_rows(rows, name)
        if not ms:
            continue
        L += [f"### {name}", "", "| levels | median | max | fewest novices park % |", "|---|---|---|---|"]
        for first, last, med, top, rate in deciles(ms):
            span = f"{first}" if first == last else f"{first}–{last}"
            L.append(f"| {span} | {med:.2f} | {top:.2f} | {rate} |")
        L.append("")
    L += ["## Every level", "",
          "| # | mode | title | bay | line m | turns | tightest m | gear changes | reverse stretches | "
          "spare w × l m | traffic | clearance m | driven m | s | waited s | difficulty | novices park % | novice hits |",
          "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        L.append(f"| {r['number']} | {r['mode']} | {r['title']} | {r['kind']} | {r['line_m']} | {r['turns']} | "
                 f"{r['tightest_m'] or '—'} | {r['gear_changes']} | {r['reverse_stretches']} | "
                 f"{r['spare_width_m']} × {r['spare_length_m']} | {r['traffic']} | {r['clearance_m']} | {r['driven_m']} | "
                 f"{r['seconds']} | {r['waited_s']} | {r['difficulty']} | {r['novice_rate']} | {r['novice_hits']} |")
    faults = curve_faults(rows)
    L += ["", "## Spikes", ""]
    L += [f"- {f}" for f in faults] if faults else ["None: no level is more than the margin harder than the next five."]
    if levels is not None:
        shared = shared_parts(levels)
        L += ["", "## Shared openings and endings", "",
              f"Levels of one mode whose opening (the solid props within {OPENING_RADIUS:g} m of the start) or ending",
              f"(those within {ENDING_RADIUS:g} m of the bay, seen from the bay, and the bay's kind) are at least "
              f"{SHARED_SIMILARITY:.0%} the same.", ""]
        if not shared:
            L.append("None.")
        else:
            L += ["| mode | part | levels alike |", "|---|---|---|"]
            groups = {}
            for name, part, a, b, _ in shared:
                groups.setdefault((name, part), []).append((a, b))
            for (name, part), pairs in groups.items():
                # levels alike one another, directly or through others, in one cell
                root = {}

                def find(x):
                    while root.setdefault(x, x) != x:
                        x = root[x]
                    return x

                for a, b in pairs:
                    root[find(b)] = find(a)
                clusters = {}
                for x in sorted(root):
                    clusters.setdefault(find(x), []).append(x)
                cells = [", ".join(str(x) for x in c) for c in sorted(clusters.values())]
                L.append(f"| {name} | {part} | " + "; ".join(cells) + " |")
    return "\n".join(L) + "\n"


def plot_text(rows):
    W, H = 960, 420
    left, right, top, bottom = 56, 20, 36, 48
    PANEL = 200  # the novices' panel below the difficulty
    top_d = max(10.0, math.ceil(max(float(r["difficulty"]) for r in rows)) + 1.0)
    n_max = max(int(r["number"]) for r in rows)

    def x(n):
        return left + (n - 1) * (W - left - right) / max(n_max - 1, 1)

    def y(d):
        return H - bottom - d * (H - top - bottom) / top_d

    S = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H + PANEL}" viewBox="0 0 {W} {H + PANEL}" '
         'font-family="sans-serif" font-size="12">',
         f'<rect width="{W}" height="{H + PANEL}" fill="#ffffff"/>',
         f'<text x="{left}" y="20" font-size="15" font-weight="bold">Difficulty by level</text>']
    for name, first, last in MODES:
        S.append(f'<rect x="{x(first) - 4:.1f}" y="{top}" width="{x(last) - x(first) + 8:.1f}" '
                 f'height="{H - top - bottom}" fill="{MODE_COLOURS[name]}" fill-opacity="0.07"/>')
        S.append(f'<text x="{(x(first) + x(last)) / 2:.1f}" y="{top + 14}" text-anchor="middle" '
                 f'fill="{MODE_COLOURS[name]}">{name}</text>')
    for d in range(0, int(top_d) + 1, 2):
        S.append(f'<line x1="{left}" x2="{W - right}" y1="{y(d):.1f}" y2="{y(d):.1f}" stroke="#dddddd"/>')
        S.append(f'<text x="{left - 8}" y="{y(d) + 4:.1f}" text-anchor="end">{d}</text>')
    for n in [1] + list(range(10, n_max + 1, 10)):
        S.append(f'<text x="{x(n):.1f}" y="{H - bottom + 16}" text-anchor="middle">{n}</text>')
    S.append(f'<text x="{(left + W - right) / 2}" y="{H - 10}" text-anchor="middle">level</text>')
    S.append(f'<text x="16" y="{(top + H - bottom) / 2}" text-anchor="middle" '
             f'transform="rotate(-90 16 {(top + H - bottom) / 2})">difficulty</text>')
    for name, _, _ in MODES:
        ms = mode_rows(rows, name)
        if not ms:
            continue
        pts = " ".join(f"{x(int(r['number'])):.1f},{y(float(r['difficulty'])):.1f}" for r in ms)
        S.append(f'<polyline points="{pts}" fill="none" stroke="{MODE_COLOURS[name]}" stroke-width="2"/>')
        for r in ms:
            S.append(f'<circle cx="{x(int(r["number"])):.1f}" cy="{y(float(r["difficulty"])):.1f}" r="3" '
                     f'fill="{MODE_COLOURS[name]}"><title>level {r["number"]}: {r["difficulty"]}</title></circle>')
            if int(r.get("traffic") or 0):
                # A ring marks a level with traffic.
                S.append(f'<circle cx="{x(int(r["number"])):.1f}" cy="{y(float(r["difficulty"])):.1f}" r="6" '
                         f'fill="none" stroke="#333333"><title>level {r["number"]}: traffic</title></circle>')
    S.append(f'<line x1="{left}" x2="{left}" y1="{top}" y2="{H - bottom}" stroke="#333333"/>')
    S.append(f'<line x1="{left}" x2="{W - right}" y1="{H - bottom}" y2="{H - bottom}" stroke="#333333"/>')

    # Below: how many of the novices park each level, and the gentle start's floor.
    p_top, p_bottom = H + 24, H + PANEL - 28

    def yp(rate):
        return p_bottom - rate * (p_bottom - p_top) / 100.0

    S.append(f'<text x="{left}" y="{H + 12}" font-size="15" font-weight="bold">Novices who park (of {NOVICE_SEEDS})</text>')
    for rate in (0, 50, 100):
        S.append(f'<line x1="{left}" x2="{W - right}" y1="{yp(rate):.1f}" y2="{yp(rate):.1f}" stroke="#dddddd"/>')
        S.append(f'<text x="{left - 8}" y="{yp(rate) + 4:.1f}" text-anchor="end">{rate}%</text>')
    S.append(f'<line x1="{x(1):.1f}" x2="{x(GENTLE_LAST):.1f}" y1="{yp(GENTLE_RATE):.1f}" y2="{yp(GENTLE_RATE):.1f}" '
             f'stroke="#27ae60" stroke-dasharray="5,3" stroke-width="2"><title>the gentle start: at least '
             f'{GENTLE_RATE}%</title></line>')
    for name, _, _ in MODES:
        ms = mode_rows(rows, name)
        if not ms:
            continue
        pts = " ".join(f"{x(int(r['number'])):.1f},{yp(int(r['novice_rate'])):.1f}" for r in ms)
        S.append(f'<polyline points="{pts}" fill="none" stroke="{MODE_COLOURS[name]}" stroke-width="2"/>')
        for r in ms:
            S.append(f'<circle cx="{x(int(r["number"])):.1f}" cy="{yp(int(r["novice_rate"])):.1f}" r="3" '
                     f'fill="{MODE_COLOURS[name]}"><title>level {r["number"]}: {r["novice_rate"]}% park, '
                     f'{r["novice_hits"]} hits</title></circle>')
    for n in [1] + list(range(10, n_max + 1, 10)):
        S.append(f'<text x="{x(n):.1f}" y="{p_bottom + 16}" text-anchor="middle">{n}</text>')
    S.append(f'<line x1="{left}" x2="{left}" y1="{p_top}" y2="{p_bottom}" stroke="#333333"/>')
    S.append(f'<line x1="{left}" x2="{W - right}" y1="{p_bottom}" y2="{p_bottom}" stroke="#333333"/>')
    S.append("</svg>")
    return "\n".join(S) + "\n"


def run_columns(run):
    return {"clearance_m": round(run["clearance"], 2), "driven_m": round(run["driven"], 1),
            "seconds": round(run["seconds"], 1), "shifts": run["shifts"], "waited_s": round(run.get("waited", 0.0), 1)}


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


# --- the par of each level ----------------------------------------------------

PAR_FACTOR = 1.6


def par_of(seconds):
    """The level's par: the autopilot's time times 1.6, whole seconds rounded up."""
    return int(math.ceil(float(seconds) * PAR_FACTOR - 1e-9))


def with_par(text, par):
    """The level file's text with its "par" line set (after the title, or the number)."""
    lines = text.split("\n")
    lines = [l for l in lines if not l.startswith('  "par": ')]
    at = next((i for i, l in enumerate(lines) if l.startswith('  "title": ')), None)
    if at is None:
        at = next(i for i, l in enumerate(lines) if l.startswith('  "number": '))
    lines.insert(at + 1, '  "par": %d,' % par)
    return "\n".join(lines)


def par_faults(rows, write_them=False):
    """Level files whose par is not the table's; with write_them, set it."""
    faults = []
    for r in rows:
        n = int(r["number"])
        path = os.path.join(ROOT, "assets", "levels", "%03d.json" % n)
        if not os.path.exists(path):
            continue
        with open(path) as f:
            text = f.read()
        want = par_of(r["seconds"])
        if json.loads(text).get("par") == want:
            continue
        if write_them:
            write(path, with_par(text, want))
        else:
            faults.append(f"{path}: par is {json.loads(text).get('par')}, the autopilot's "
                          f"{r['seconds']} s gives {want}; run tools/difficulty.py --pars")
    return faults


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder with baypark_levelrun")
    ap.add_argument("-j", "--jobs", type=int, default=4)
    ap.add_argument("--from-table", action="store_true", help="rewrite the page and plot from docs/levels.tsv")
    ap.add_argument("--check", action="store_true", help="write nothing; fail when anything is out of date")
    ap.add_argument("--pars", action="store_true", help="write each level file's par from docs/levels.tsv")
    ap.add_argument("--drive", action="store_true", help="with --check: also drive every level and compare")
    ap.add_argument("--live-seeds", type=int, default=LIVE_SEEDS, metavar="N",
                    help=f"with --check --drive: how many novices drive levels 1 to {GENTLE_LAST}")
    ap.add_argument("--curve", action="store_true", help="fail when a level is a spike in its mode's curve")
    ap.add_argument("--variety", action="store_true", help="fail when two levels of a mode share an opening or ending")
    ap.add_argument("--mode", action="append", metavar="NAME", choices=[m[0] for m in MODES],
                    help="with --variety or --curve: check only this mode (may be repeated)")
    args = ap.parse_args(argv)
    levels = load_levels()
    modes = set(args.mode or [])
    what = ", ".join(m[0] for m in MODES if m[0] in modes) if modes else f"{len(levels)} levels"

    if args.variety or args.curve:
        failed = False
        if args.variety:
            shared = shared_parts(levels, modes)
            for name, part, a, b, sim in shared:
                print(f"{name}: levels {a} and {b} share their {part} ({sim:.0%} alike)", file=sys.stderr)
            print(f"{what}: {len(shared)} shared openings or endings", file=sys.stderr if shared else sys.stdout)
            failed = failed or bool(shared)
        if args.curve:
            rows, _ = read_table()
            faults = curve_faults(rows, modes)
            if not modes or mode_of(1) in modes:
                faults += gentle_faults(rows)
            print("\n".join(faults) if faults else f"{what}: no spikes", file=sys.stderr if faults else sys.stdout)
            failed = failed or bool(faults)
        return 1 if failed else 0

    if args.pars:
        rows, _ = read_table()
        par_faults(rows, write_them=True)
        print(f"{len(rows)} levels: pars written from {TABLE}")
        return 0

    if args.check or args.from_table:
        rows, car = read_table()
        problems = []
        by_number = {int(r["number"]): r for r in rows}
        if sorted(by_number) != sorted(levels):
            problems.append(f"{TABLE}: lists levels {sorted(by_number)[:3]}..., the folder has {len(levels)} files")
        for n, level in sorted(levels.items()):
            r = by_number.get(n)
            if r is None:
                continue
            fresh = file_row(level, *car)
            for c in FILE_COLUMNS:
                if str(fresh[c]) != str(r[c]):
                    problems.append(f"{TABLE}: level {n}: {c} is {r[c]} but assets/levels/{n:03d}.json gives "
                                    f"{fresh[c]}; run tools/difficulty.py")
            if str(difficulty(r)) != r["difficulty"]:
                problems.append(f"{TABLE}: level {n}: difficulty is {r['difficulty']}, its parts give {difficulty(r)}")
            marks = r["novice_runs"]
            if len(marks) != NOVICE_SEEDS or any(m not in "012xs" for m in marks):
                problems.append(f"{TABLE}: level {n}: novice_runs is \"{marks}\", not {NOVICE_SEEDS} marks of 0, 1, 2, "
                                f"x and s; run tools/difficulty.py")
            elif str(novice_rate(marks)) != r["novice_rate"]:
                problems.append(f"{TABLE}: level {n}: novice_rate is {r['novice_rate']}, its runs give "
                                f"{novice_rate(marks)}")
        if args.from_table:
            if problems:
                sys.exit("\n".join(problems))
            write(PAGE, page_text(rows, levels))
            write(PLOT, plot_text(rows))
            return 0
        problems += par_faults(rows)
        for path, text in ((PAGE, page_text(rows, levels)), (PLOT, plot_text(rows))):
            with open(path) as f:
                if f.read() != text:
                    problems.append(f"{path}: out of date with {TABLE}; run tools/difficulty.py --from-table")
        if args.drive:
            runs = drive_all(args.build, sorted(levels), max(1, args.jobs))
            for n, run in sorted(runs.items()):
                r = by_number.get(n)
                if r is None:
                    continue
                fresh = run_columns(run)
                for c, tol in RUN_TOLERANCE.items():
                    if abs(float(fresh[c]) - float(r[c])) > tol + 1e-9:
                        problems.append(f"{TABLE}: level {n}: {c} is {r[c]} but the autopilot's run measures "
                                        f"{fresh[c]}; run tools/difficulty.py")
            gentle = [n for n in sorted(levels) if n <= GENTLE_LAST]
            seeds = list(range(1, max(1, args.live_seeds) + 1))
            novices = drive_novices(args.build, gentle, seeds, max(1, args.jobs))
            live = {}
            for n, runs in sorted(novices.items()):
                r = by_number.get(n)
                marks = "".join(novice_mark(x) for x in runs)
                live[n] = novice_rate(marks)
                if r is None:
                    continue
                was = novice_rate(r["novice_runs"][:len(seeds)])
                if abs(live[n] - was) > NOVICE_TOLERANCE:
                    problems.append(f"{TABLE}: level {n}: novices 1 to {len(seeds)} park it {live[n]}% of the time "
                                    f"({marks}), the table says {was}% ({r['novice_runs'][:len(seeds)]}); "
                                    f"run tools/difficulty.py")
        if problems:
            print("\n".join(problems), file=sys.stderr)
            return 1
        print(f"{len(rows)} levels: table, page and plot up to date" +
              (f"; novices 1 to {args.live_seeds} drive levels 1 to {GENTLE_LAST} as the table says" if args.drive else ""))
        return 0

    numbers = sorted(levels)
    runs = drive_all(args.build, numbers, max(1, args.jobs))
    novices = drive_novices(args.build, numbers, list(range(1, NOVICE_SEEDS + 1)), max(1, args.jobs))
    rows = []
    for n in numbers:
        run = runs[n]
        row = file_row(levels[n], run["carWidth"], run["carLength"])
        row.update(run_columns(run))
        row["difficulty"] = difficulty(row)
        row.update(novice_columns(novices[n]))
        rows.append(row)
    write(TABLE, table_text(rows, (runs[numbers[0]]["carWidth"], runs[numbers[0]]["carLength"])))
    rows, _ = read_table()
    par_faults(rows, write_them=True)
    write(PAGE, page_text(rows, levels))
    write(PLOT, plot_text(rows))
    faults = curve_faults(rows) + gentle_faults(rows)
    print(f"wrote {TABLE}, {PAGE}, {PLOT}: {len(rows)} levels" + (f"; {len(faults)} faults" if faults else ""))
    for f in faults:
        print("  " + f)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
