"""Course pieces of the Classic car park and the Modern plaza."""

import math

from .rules import KERB_STONE, PLAY_CENTRE, PLAY_RADIUS, LevelError, mode_of
from .geometry import (
    add, along_of, arc_path, dist, frange, fwd, path_at, path_length, r2, right, straight_path,
)
from .course import Course


# --- pieces for Classic and Modern ---

def open_run(c, length, side, style, open_last):
    """A straight lane whose `side` edge stays open for its last `open_last` metres."""
    c.run(length, left=style, right_=style, open_right_last=open_last if side > 0 else 0.0,
          open_left_last=open_last if side < 0 else 0.0)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def leaving_car(c, side, left, right_, length=18.0, at=14.0, ahead=12.0, travel=8.0, seconds=2.5):
    """A car stands across the lane `at` metres on and drives off to `side`,
    out through a gap in that edge, when the car comes within `ahead` metres of
    it (a "MoveCar" zone across the lane). The checks see it where it ends."""
    m, start = c.h, c.pos
    path = straight_path(start, m, length)

    def gap(q):
        return abs(along_of(start, m, q) - at) < 3.4

    c.edge_run(path, -1, left, skip=gap if side < 0 else None)
    c.edge_run(path, 1, right_, skip=gap if side > 0 else None)
    hc = m + 90.0 * side
    at_p = c.local(at, 0.0)
    zone = sub(c.local(at - ahead, 0.0), at_p)
    r, f = right(hc), fwd(hc)
    end = add(at_p, f, travel)
    if dist(end, PLAY_CENTRE) > PLAY_RADIUS[mode_of(c.number)[0]] - 3.0:
        raise LevelError("level %d: the leaving car would drive into the scenery at (%.1f, %.1f)"
                         % (c.number, end[0], end[1]))
    # the zone in the car's own space: its x runs along the lane, its z across it
    offset = [r2(zone[0] * r[0] + zone[1] * r[1]) + 0.0, 0.0, r2(zone[0] * f[0] + zone[1] * f[1]) + 0.0]
    c.prop("parkedCar", at_p, rotation=hc, move={"by": [0.0, 0.0, travel], "seconds": seconds},
           trigger={"tag": "MoveCar", "offset": offset, "size": [2.0, 2.0, r2(c.width)]})
    n = max(1, int(math.ceil(length / 4.0)))
    for i in range(1, n + 1):
        c.point(c.local(length * i / n, 0.0))
    c.pos = c.local(length, 0.0)


class PlazaCourse(Course):
    """A course whose moving props are checked where their move ends."""

    def solids(self):
        saved = []
        for p in self.props:
            if "move" in p:
                saved.append((p, p["position"], p.get("rotation", 0.0)))
                by, h = p["move"]["by"], p.get("rotation", 0.0)
                at = add(add((p["position"][0], p["position"][2]), right(h), by[0]), fwd(h), by[2])
                p["position"] = [at[0], p["position"][1] + by[1], at[1]]
                p["rotation"] = h + p["move"].get("turn", 0.0)
        try:
            return Course.solids(self)
        finally:
            for p, pos, rot in saved:
                p["position"], p["rotation"] = pos, rot


def room_after(c, angle, radius, need):
    """How good a bend of `angle` would be before an ending needing `need` metres:
    the straight room it leaves, less a penalty when the way on would pass the start."""
    p, h = arc_path(c.pos, c.h, angle, radius)[-1]
    saved = c.pos, c.h
    c.pos, c.h = p, h
    room = c.room()
    c.pos, c.h = saved
    ahead = [add(p, fwd(h), a) for a in frange(0.0, min(room, need), 2.0)]
    near_start = min(min(dist(q, (0.0, z)) for z in (0.0, 6.0, 12.0)) for q in ahead) if ahead else 99.0
    return room - (40.0 if near_start < 10.0 else 0.0)


def turn_for_room(c, need, radius, left, right_):
    """Bends (the better way) until `need` metres lie ahead and clear of the start."""
    for _ in range(3):
        if c.room() >= need:
            return
        angle = max((90.0, -90.0), key=lambda a: room_after(c, a, radius, need))
        c.bend(angle, radius, left, right_)
        c.run(3.0, left, right_)


def angled_bay(c, side, angle=45.0, radius=6.5, neighbours="cars", style="cones", approach=8.0, width=3.0):
    """Drive along the aisle and turn off it into a stall set at `angle` degrees to it."""
    open_run(c, approach, side, style, radius * math.sin(math.radians(angle)) + width + 1.0)
    m = c.h
    path = arc_path(c.pos, m, side * angle, radius)
    # the aisle carries on past the stall: its far edge runs on beyond the turn
    ahead = straight_path(c.pos, m, radius * math.sin(math.radians(angle)) + 6.0)
    c.edge_run(ahead, -side, style)
    total = path_length(path)
    k = max(3, int(math.ceil(total / 1.5)))
    for i in range(1, k + 1):
        p, _ = path_at(path, total * i / k)
        c.point(p, 2.8)
    c.pos, c.h = path[-1]
    c.bay_ahead(neighbours, width=width, run_in=1.2, speed=2.4)


def reverse_angled_bay(c, side, angle=45.0, radius=8.5, neighbours="cars", style="kerb", approach=10.0, width=3.0):
    """Drive past a stall set at `angle` degrees to the aisle, stop, and back
    into it: the tail swings round `angle` degrees to `side` on the way in."""
    open_len = radius * math.sin(math.radians(angle)) + 10.0
    open_run(c, approach, side, style, open_len)
    s, m = c.pos, c.h
    c.point(add(s, fwd(m), 1.45), 2.5)  # the car comes to rest about 1.45 m short of it
    c.prop("barrier", add(s, fwd(m), 4.8), rotation=m, size=[c.width + 0.6, 1.0, 0.35])
    # the aisle's far edge runs on past the stop
    c.edge_run(straight_path(s, m, 6.0), -side, style)
    c.gear = "R"
    sv = right(m) if side > 0 else (-right(m)[0], -right(m)[1])
    centre = add(s, sv, radius)
    k = 6
    for i in range(1, k + 1):
        phi = math.radians(angle * i / k)
        c.point(add(add(centre, sv, -radius * math.cos(phi)), fwd(m), -radius * math.sin(phi)), 2.3)
    phi = math.radians(angle)
    c.pos = add(add(centre, sv, -radius * math.cos(phi)), fwd(m), -radius * math.sin(phi))
    c.h = m + 180.0 - side * angle  # the way the car moves, tail first, into the stall
    c.bay_ahead(neighbours, width=width, run_in=1.0, speed=2.2)


def lamp_flank(c, width=3.0, length=5.5):
    """Lamps at the four corners of the bay just laid, and a low kerb stone across its head."""
    b = c.bay
    bc, h = (b["position"][0], b["position"][2]), b["rotation"]
    for side in (-1, 1):
        for a in (-length / 2.0 + 0.4, length / 2.0 - 0.4):
            c.prop("lamp", add(add(bc, fwd(h), a), right(h), side * (width / 2.0 + 0.7)))
    c.prop("block", add(bc, fwd(h), length / 2.0 + 0.5), rotation=h, size=[width + 1.0, KERB_STONE, 0.4],
           material="kerb")
