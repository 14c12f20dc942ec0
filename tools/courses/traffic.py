"""Traffic across the lane: a car of the lot, a forklift or a straddle carrier crossing the course.

A crossing is laid on a straight stretch of the driving line, square to it,
well clear of the start and the bay. The vehicle drives across and leaves,
and sets off again from the same side at a steady beat, so that a player
meets it once or twice and waits for a gap. Whatever lines the lane where the
crossing runs (kerbs, cones, hedges) is left out, so the crossing has its
gap (a dropped kerb); a crossing that would run into a gate, a zone, another stretch of the
line or the bay is not laid there.
"""

import math

from .geometry import Box, add, dist, fwd, right
from .rules import PLAY_CENTRE, PLAY_RADIUS, mode_of

# Levels with traffic: about a third of Modern and of Challenge, none in the
# first levels of a mode (where its own pieces are new) and none in Classic's
# first half or the lessons. The beat and pace ease off where the curve is
# already steep (the mode's last levels add no traffic).
TRAFFIC_LEVELS = {
    24: "car", 26: "car", 29: "car", 31: "car", 33: "car", 35: "car", 37: "car",
    78: "forklift", 81: "forklift", 83: "forklift", 84: "straddleCarrier", 86: "forklift", 89: "forklift",
    90: "forklift", 95: "forklift", 98: "forklift",
}

# Half width of each vehicle's body (its corridor across the lane) and how
# far each end of its path lies from the line.
HALF_WIDTH = {"car": 0.95, "forklift": 0.65, "straddleCarrier": 2.5}
REACH = {"car": 11.0, "forklift": 10.0, "straddleCarrier": 14.0}
HALF_LENGTH = {"car": 2.6, "forklift": 2.4, "straddleCarrier": 4.0}
SPEED = {"car": 3.5, "forklift": 2.5, "straddleCarrier": 2.0}
# Seconds between departures: room for a gap that a careful driver takes.
EVERY = {"car": 16.0, "forklift": 15.0, "straddleCarrier": 22.0}

FROM_START = 6.0   # metres of line before the first crossing may lie
FROM_BAY = 14.0     # and from the crossing to the bay
KEEP = ("gate", "trigger")


def line_samples(line, step=0.5):
    out = []
    prev = (0.0, 0.0)
    for q in line:
        a = tuple(q["at"])
        n = max(1, int(dist(prev, a) / step))
        out += [(prev[0] + (a[0] - prev[0]) * k / n, prev[1] + (a[1] - prev[1]) * k / n) for k in range(1, n + 1)]
        prev = a
    return out


def line_length_to(line, i):
    total = dist((0.0, 0.0), line[0]["at"])
    for k in range(1, i + 1):
        total += dist(line[k - 1]["at"], line[k]["at"])
    return total


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def turn(a, b):
    return abs((a - b + 180.0) % 360.0 - 180.0)


def footprint(course, i, p):
    """A prop's ground box, roughly (enough to see what a crossing runs through)."""
    c = (p["position"][0], p["position"][2])
    s = p.get("size") or [1.0, 1.0, 1.0]
    if p["kind"] == "container":
        s = p.get("size", [2.45, 2.6, 6.05])
    if p["kind"] == "parkedCar":
        s = [2.0, 1.5, 5.2]
    if p["kind"] == "gate":
        s = [6.0, 1.0, 1.0]
    return Box(c, s[0] / 2.0, s[2] / 2.0, p.get("rotation", 0.0), p["kind"])


def overlaps(a, b):
    """Two ground boxes meet (separating axes)."""
    for axis in (a.r, a.f, b.r, b.f):
        def extent(box):
            return box.hw * abs(box.r[0] * axis[0] + box.r[1] * axis[1]) + box.hl * abs(box.f[0] * axis[0] + box.f[1] * axis[1])
        d = (b.c[0] - a.c[0]) * axis[0] + (b.c[1] - a.c[1]) * axis[1]
        if abs(d) >= extent(a) + extent(b):
            return False
    return True


def add_traffic(course):
    kind = TRAFFIC_LEVELS.get(course.number)
    if not kind:
        return
    line = course.line
    bay = (course.bay["position"][0], course.bay["position"][2])
    radius = PLAY_RADIUS[mode_of(course.number)[0]] - 3.0
    hw, reach = HALF_WIDTH[kind], REACH[kind]
    # Candidates: straight points in drive, the middle of the allowed stretch first.
    spots = []
    for i in range(1, len(line) - 1):
        if line[i]["gear"] != "D" or line[i - 1]["gear"] != "D" or line[i + 1]["gear"] != "D" or line[i].get("stop"):
            continue
        a, p, b = line[i - 1]["at"], line[i]["at"], line[i + 1]["at"]
        if turn(heading(a, p), heading(p, b)) > 14.0:
            continue
        if line_length_to(line, i) < FROM_START or dist(p, bay) < FROM_BAY:
            continue
        spots.append(i)
    spots.sort(key=lambda i: abs(i - (spots[0] + spots[-1]) / 2.0) if spots else 0)
    for i in spots:
        p = tuple(line[i]["at"])
        h = heading(line[i - 1]["at"], line[i + 1]["at"])
        side = 1 if course.rng.random() < 0.5 else -1
        start, end = add(p, right(h), side * reach), add(p, right(h), -side * reach)
        if dist(start, PLAY_CENTRE) > radius or dist(end, PLAY_CENTRE) > radius:
            continue
        # The corridor the vehicle's body sweeps, to the ends of its path
        # where it comes and goes, and a margin.
        corridor = Box(p, reach + HALF_LENGTH[kind] + 0.5, hw + 0.5, h, "crossing")
        # No other stretch of the line comes near it, so the one crossing
        # is where it is met (and a vehicle never comes on beside the car).
        wide = Box(p, reach + HALF_LENGTH[kind] + 3.0, hw + 3.5, h, "crossing and its margin")
        if any(wide.distance(q) < 0.01 and dist(q, p) > hw + 3.6 for q in line_samples(line)):
            continue
        if Box(bay, 2.5, 4.0, course.bay.get("rotation", 0.0), "bay").distance(p) < FROM_BAY - 4.0:
            continue
        hit = [k for k, q in enumerate(course.props) if overlaps(corridor, footprint(course, k, q))]
        if any(course.props[k]["kind"] in KEEP for k in hit):
            continue
        # What stood there gives way to a dropped kerb the width of the
        # crossing (a prop stays in its place in the list: parked cars take
        # their model by it).
        for k in hit:
            q = course.props[k]
            course.props[k] = {"kind": "block", "position": [q["position"][0], q["position"][1], q["position"][2]],
                               "rotation": round(h % 360, 2), "size": [0.6, 0.08, 0.6], "material": "kerb"}
        every = EVERY[kind]
        course.traffic.append({"kind": kind, "path": [[round(start[0], 2), round(start[1], 2)],
                                                      [round(end[0], 2), round(end[1], 2)]],
                               "speed": SPEED[kind], "delay": round(1.0 + course.rng.random() * 3.0, 1),
                               "end": "leave", "every": every})
        return
