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
import math
import os
import random
import sys

# --- what a course must respect -------------------------------------------

LINE_CLEARANCE = 1.2    # line to any solid prop, metres (a 1.9 m car with 0.25 m to spare)
BODY_CLEARANCE = 0.12   # the modelled car's body to any solid prop
PARKING_REACH = (1.0, 2.6)  # content/cars/CarColliders.h: parkingReach
PLAY_CENTRE = (0.0, 12.0)
# The mode sceneries stand beyond these distances of PLAY_CENTRE.
PLAY_RADIUS = {"Classic": 36.0, "Modern": 38.0, "Cone hurdles": 42.0, "Challenge": 44.0}
FIRST, LAST = 11, 100

MODES = [  # name, first level, last level
    ("Classic", 1, 20),
    ("Modern", 21, 40),
    ("Cone hurdles", 41, 75),
    ("Challenge", 76, 100),
]

# Collision footprints of the props, as built by the game.
CONE = (0.55, 0.75, 0.55)
CONTAINER = (2.45, 2.6, 6.05)
LAMP = (0.3, 4.5, 0.3)
KERB_STONE = 0.12  # an untagged block this low is ridden over, not hit (every car clears 0.2 m)
# Parked cars wear the catalog's bodies in turn by prop index:
# hatch, sedan, pickup, sports, van (width, length).
PARKED = [(1.75, 3.9), (1.85, 4.6), (1.95, 5.1), (1.90, 4.4), (1.95, 4.9)]

# The car the model drives (the first car of the catalog).
HATCH = dict(width=1.75, length=3.9, base=2.45, steer=36.0, high=0.45, steer_speed=170.0,
             top=28.0, mass=1100.0, engine=6000.0, brake=12000.0)

REACH = 1.6      # the autopilot passes a point within this
HOLD = 1.6       # seconds on the brake at a stop point


class LevelError(Exception):
    pass


# --- small geometry --------------------------------------------------------

def fwd(h):
    """Unit direction of heading h (degrees from +Z towards +X)."""
    r = math.radians(h)
    return (math.sin(r), math.cos(r))


def right(h):
    r = math.radians(h)
    return (math.cos(r), -math.sin(r))


def add(a, b, s=1.0):
    return (a[0] + b[0] * s, a[1] + b[1] * s)


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


class Box:
    """A footprint on the ground: centre, half sizes along its own axes, heading."""

    def __init__(self, c, hw, hl, h, what):
        self.c, self.hw, self.hl, self.h, self.what = c, hw, hl, h, what
        self.r = right(h)
        self.f = fwd(h)

    def local(self, p):
        d = (p[0] - self.c[0], p[1] - self.c[1])
        return (d[0] * self.r[0] + d[1] * self.r[1], d[0] * self.f[0] + d[1] * self.f[1])

    def distance(self, p):
        x, z = self.local(p)
        dx = max(abs(x) - self.hw, 0.0)
        dz = max(abs(z) - self.hl, 0.0)
        return math.hypot(dx, dz)

    def corners(self):
        out = []
        for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            out.append(add(add(self.c, self.r, sx * self.hw), self.f, sz * self.hl))
        return out

    def gap(self, other):
        """Separation of two boxes along the best of their four axes: 0 when
        they overlap, never more than the true distance."""
        best = 0.0
        ca, cb = self.corners(), other.corners()
        for axis in (self.r, self.f, other.r, other.f):
            pa = [c[0] * axis[0] + c[1] * axis[1] for c in ca]
            pb = [c[0] * axis[0] + c[1] * axis[1] for c in cb]
            best = max(best, min(pb) - max(pa), min(pa) - max(pb))
        return best

    def radius(self):
        return math.hypot(self.hw, self.hl)


def r2(v):
    return round(v + 0.0, 2)


# --- a course --------------------------------------------------------------

class Course:
    def __init__(self, number, title, rng, width):
        self.number = number
        self.title = title
        self.rng = rng
        self.props = []
        self.line = []
        self.pos = (0.0, 0.0)
        self.h = 0.0          # heading of motion
        self.gear = "D"
        self.width = width
        self.speed = 4.0
        self.bay = None
        self.lift = None      # (box of the goal strip) when a lift is on the way
        self.floor = []       # boxes the car drives on (not obstacles)
        self.ended = False

    # props
    def prop(self, kind, at, **kw):
        p = {"kind": kind, "position": [r2(at[0]), r2(kw.pop("y", 0.0)), r2(at[1])]}
        for k in ("rotation", "size", "material", "tag", "dynamic", "mass", "blinker", "seeThrough", "trigger", "move"):
            if k in kw:
                v = kw.pop(k)
                if v is None:
                    continue
                if k == "rotation":
                    v = r2(v % 360)
                if k == "size":
                    v = [r2(x) for x in v]
                p[k] = v
        if kw:
            raise LevelError("level %d: unknown prop fields %s" % (self.number, sorted(kw)))
        self.props.append(p)
        return p

    def cone(self, at, **kw):
        return self.prop("cone", at, **kw)

    def point(self, at, speed=None, stop=False):
        p = {"at": [r2(at[0]), r2(at[1])], "gear": self.gear, "speed": r2(speed or self.speed)}
        if stop:
            p["stop"] = True
        if self.line and dist(self.line[-1]["at"], p["at"]) < 0.3 and self.line[-1]["gear"] == p["gear"]:
            return
        self.line.append(p)

    def local(self, along, side, origin=None, h=None):
        o = self.pos if origin is None else origin
        hh = self.h if h is None else h
        return add(add(o, fwd(hh), along), right(hh), side)

    # edges along a straight or curved run, sampled from a centre path
    def edge_run(self, path, side, style, spacing=None, skip=None):
        """Props along one side of a centre path [(point, heading)...]."""
        off = side * self.width / 2.0
        if style == "cones" or style == "blinkers" or style == "striped":
            step = spacing or 2.25
            pts = resample([add(p, right(h), off) for p, h in path], step)
            for q in pts:
                if skip and skip(q):
                    continue
                kw = {}
                if style == "blinkers":
                    kw = {"blinker": True, "dynamic": True}
                if style == "striped":
                    kw = {"material": "coneStripe"}
                self.cone(q, **kw)
        elif style == "containers":
            total = path_length(path)
            s = 0.2
            while s + 2.99 <= total + 0.01:
                seg = 6.05 if s + 6.05 <= total + 0.01 else 2.99
                p, h = path_at(path, s + seg / 2.0)
                q = add(p, right(h), off + side * 2.45 / 2.0)
                if not (skip and skip(q)):
                    see = self.rng.random() < 0.35
                    self.prop("container", q, rotation=h, size=None if seg > 3 else [2.45, 2.6, 2.99],
                              seeThrough=True if see else None)
                s += seg + 0.3
        elif style in ("barriers", "kerb", "hedge", "planters"):
            seg = {"barriers": 3.0, "kerb": 3.0, "hedge": 3.0, "planters": 4.0}[style]
            gapl = {"barriers": 0.6, "kerb": 0.0, "hedge": 0.0, "planters": 2.5}[style]
            depth = {"barriers": 0.35, "kerb": 0.4, "hedge": 0.9, "planters": 1.2}[style]
            total = path_length(path)
            s = 0.0
            while s + 1.0 <= total + 0.01:
                part = min(seg, total - s)
                mid = s + part / 2.0
                p, h = path_at(path, mid)
                q = add(p, right(h), off + side * depth / 2.0)
                if not (skip and skip(q)):
                    if style == "barriers":
                        self.prop("barrier", q, rotation=h, size=[0.35, 1.0, part])
                    elif style == "kerb":
                        self.prop("block", q, rotation=h, size=[0.4, 0.45, part + 0.02], material="kerb", tag="FailObject")
                    elif style == "hedge":
                        self.prop("block", q, rotation=h, size=[0.9, 1.0, part + 0.02], material="hedge", tag="FailObject")
                    else:
                        self.prop("block", q, rotation=h, size=[1.2, 0.6, part], material="concrete", tag="FailObject")
                s += part + gapl

    def room(self):
        """Metres the course can run straight on before it leaves the play area."""
        radius = PLAY_RADIUS[mode_of(self.number)[0]] - 6.0
        f = fwd(self.h)
        d = (self.pos[0] - PLAY_CENTRE[0], self.pos[1] - PLAY_CENTRE[1])
        b = d[0] * f[0] + d[1] * f[1]
        c = d[0] * d[0] + d[1] * d[1] - radius * radius
        disc = b * b - c
        return max(0.0, -b + math.sqrt(disc)) if disc > 0 else 0.0

    def make_room(self, need, radius, left, right_):
        """Bends back towards the middle until `need` metres lie ahead."""
        for _ in range(3):
            if self.room() >= need:
                return
            self.bend(self.inward((90,)), radius, left, right_)
            self.run(3.0, left, right_)

    def inward(self, angles):
        """One of the turn angles, mostly the way back towards the middle of the play area."""
        a = abs(self.rng.choice(angles))
        to = (PLAY_CENTRE[0] - self.pos[0], PLAY_CENTRE[1] + 8.0 - self.pos[1])
        r = right(self.h)
        towards = 1 if to[0] * r[0] + to[1] * r[1] > 0 else -1
        far = dist(self.pos, PLAY_CENTRE) > 18.0
        return a * (towards if far or self.rng.random() < 0.75 else -towards)

    # --- pieces ---------------------------------------------------------

    def run(self, length, left="cones", right_="cones", speed=None, coins=0, lamps=False, open_right_last=0.0,
            open_left_last=0.0, spacing=None, parked=0):
        """A straight lane of `length` metres; `parked` = -1 / 1 lines that side with parked cars."""
        start, h = self.pos, self.h
        if parked:
            a = 1.0
            while True:
                i = len(self.props)
                cw, cl = PARKED[i % 5]
                if a + cw > length - 0.5:
                    break
                # nose in, side by side, beyond the lane edge
                self.prop("parkedCar", self.local(a + cw / 2.0, parked * (self.width / 2.0 + 1.0 + cl / 2.0)),
                          rotation=h + 90 * parked)
                a += cw + 1.2
        path = straight_path(start, h, length)
        if left:
            cut = (lambda q: along_of(start, h, q) > length - open_left_last) if open_left_last else None
            self.edge_run(path, -1, left, spacing, cut)
        if right_:
            cut = (lambda q: along_of(start, h, q) > length - open_right_last) if open_right_last else None
            self.edge_run(path, 1, right_, spacing, cut)
        if lamps:
            n = max(1, int(length // 12))
            for i in range(n):
                a = (i + 0.5) * length / n
                self.prop("lamp", self.local(a, -(self.width / 2.0 + 1.0)))
        for i in range(coins):
            self.prop("coin", self.local((i + 1) * length / (coins + 1), 0.0))
        n = max(1, int(math.ceil(length / 4.0)))
        for i in range(1, n + 1):
            self.point(self.local(length * i / n, 0.0), speed)
        self.pos = self.local(length, 0.0)

    def bend(self, angle, radius, left="cones", right_="cones", speed=None, coins=0):
        """An arc turning `angle` degrees (+ right, - left) with `radius` on the centre line."""
        path = arc_path(self.pos, self.h, angle, radius)
        # The inside edge gets cones closer together: it is the one cut.
        self.edge_run(path, -1, left, 1.9 if angle < 0 else 2.4)
        self.edge_run(path, 1, right_, 1.9 if angle > 0 else 2.4)
        step = 2.0
        total = path_length(path)
        n = max(2, int(math.ceil(total / step)))
        for i in range(1, n + 1):
            p, _ = path_at(path, total * i / n)
            self.point(p, speed)
        for i in range(coins):
            p, _ = path_at(path, total * (i + 1) / (coins + 1))
            self.prop("coin", p)
        self.pos, self.h = path[-1]

    def chicane(self, shift, length, style="cones", speed=None, coins=1):
        """The lane steps sideways by `shift` metres over `length` metres."""
        # Two opposite arcs of the same radius.
        phi = 2.0 * math.atan2(abs(shift), length)
        radius = length / (2.0 * math.sin(phi))
        sgn = 1 if shift > 0 else -1
        deg = math.degrees(phi)
        a = arc_path(self.pos, self.h, sgn * deg, radius)
        b = arc_path(a[-1][0], a[-1][1], -sgn * deg, radius)
        path = a + b[1:]
        self.edge_run(path, -1, style, 2.0)
        self.edge_run(path, 1, style, 2.0)
        total = path_length(path)
        n = max(3, int(math.ceil(total / 2.0)))
        for i in range(1, n + 1):
            p, _ = path_at(path, total * i / n)
            self.point(p, speed)
        if coins:
            p, _ = path_at(path, total / 2.0)
            self.prop("coin", p)
        self.pos, self.h = path[-1]

    def slalom(self, count, pitch, amp, style="cones", blink=False, speed=None, first=None):
        """`count` cones on the centre line, passed on alternate sides (the first on `first`, -1 / 1)."""
        # The lane is widened around the weave.
        half = amp + LINE_CLEARANCE + 0.9
        start, h = self.pos, self.h
        length = pitch * (count + 1)
        path = straight_path(start, h, length)
        saved = self.width
        self.width = max(self.width, 2 * half)
        self.edge_run(path, -1, style, 2.5)
        self.edge_run(path, 1, style, 2.5)
        self.width = saved
        if first is None:
            first = self.rng.choice((-1, 1))
        pts = []
        for i in range(count):
            a = pitch * (i + 1)
            kw = {"blinker": True, "dynamic": True} if blink else {}
            self.cone(self.local(a, 0.0), **kw)
            side = first * (1 if i % 2 == 0 else -1)
            pts.append((a, side * amp))
            if i % 2 == 1 or count == 1:
                self.prop("coin", self.local(a, side * amp))
        # The line: level with each cone for a metre either side of it,
        # easing across between them.
        hold = 1.0
        prev = (0.0, 0.0)
        for a, s in pts + [(length, 0.0)]:
            a0, a1 = prev[0] + (hold if prev[0] > 0 else 0.0), a - (hold if a < length else 0.0)
            k = max(3, int(math.ceil((a1 - a0) / 1.2)))
            for j in range(k + 1):
                t = j / float(k)
                ss = prev[1] + (s - prev[1]) * (3 * t * t - 2 * t * t * t)
                self.point(self.local(a0 + (a1 - a0) * t, ss), speed)
            if a < length:
                self.point(self.local(a + hold, s), speed)
            prev = (a, s)
        self.pos = self.local(length, 0.0)

    def cone_gate(self, opening, depth=2.0, blink=False, speed=None):
        """A narrow gate of cones: the lane closes to `opening` for `depth` metres."""
        length = depth + 5.0
        start = self.pos
        path = straight_path(start, self.h, length)
        self.edge_run(path, -1, "cones", 2.25)
        self.edge_run(path, 1, "cones", 2.25)
        a0 = 2.5
        kw = {"blinker": True} if blink else {}
        for a in frange(a0, a0 + depth, 1.0):
            for side in (-1, 1):
                self.cone(self.local(a, side * opening / 2.0), material="coneStripe", **kw)
                # wing cones from the gate out to the lane edge
                w = opening / 2.0 + 0.8
                while w < self.width / 2.0 - 0.4 and abs(a - a0) < 0.01:
                    self.cone(self.local(a, side * w), **kw)
                    w += 0.8
        self.prop("coin", self.local(a0 + depth / 2.0, 0.0))
        n = int(math.ceil(length / 2.0))
        for i in range(1, n + 1):
            self.point(self.local(length * i / n, 0.0), speed)
        self.pos = self.local(length, 0.0)

    def boom_gate(self, opening=5.0, stop=False, speed=3.0, style="kerb"):
        """A gate with a lifting arm; its opener zone sits 4 m before it."""
        length = 10.0
        path = straight_path(self.pos, self.h, length)
        wings = self.width / 2.0
        self.edge_run(path, -1, style)
        self.edge_run(path, 1, style)
        g = self.local(7.0, 0.0)
        self.prop("gate", g, rotation=self.h, size=[opening, 1.1, 0.3])
        # Wings from the posts to the lane edges, so the gate is the way through.
        for side in (-1, 1):
            inner = opening / 2.0 + 0.45
            outer = wings
            if outer - inner > 0.3:
                self.prop("block", self.local(7.0, side * (inner + outer) / 2.0), rotation=self.h,
                          size=[outer - inner, 0.9, 0.4], material="concrete", tag="FailObject")
        if stop:
            self.point(self.local(1.6, 0.0), speed)
            self.point(self.local(2.1, 0.0), 2.0, stop=True)
        for a in (4.0, 7.0, 10.0):
            self.point(self.local(a, 0.0), speed)
        self.pos = self.local(length, 0.0)

    def switch(self, side, radius=5.5, speed=2.5, far_barrier=True):
        """Stop, change gear and move off the other way, turning 90 degrees to `side`.

        The lane before must leave `side` open for the last radius + 3 m (see
        `run(open_right_last=...)`)."""
        s = self.pos
        m = self.h
        # The car stops about 1.45 m short of the point where the gear changes.
        self.point(add(s, fwd(m), 1.45), 2.5)
        if far_barrier:
            self.prop("barrier", add(s, fwd(m), 4.8), rotation=m, size=[self.width + 0.6, 1.0, 0.35])
        self.gear = "R" if self.gear == "D" else "D"
        sv = right(m) if side > 0 else (-right(m)[0], -right(m)[1])
        c = add(s, sv, radius)
        n = 8
        for i in range(1, n + 1):
            phi = math.radians(90.0 * i / n)
            p = add(add(c, sv, -radius * math.cos(phi)), fwd(m), -radius * math.sin(phi))
            self.point(p, speed)
        self.pos = add(add(s, sv, radius), fwd(m), -radius)
        self.h = m + (90.0 if side > 0 else -90.0)
        self.speed = speed

    # --- endings ----------------------------------------------------------

    def end_barrier(self, bay_c, h, length, width):
        self.prop("barrier", add(bay_c, fwd(h), length / 2.0 + 1.1), rotation=h, size=[width + 1.6, 1.0, 0.4])

    def bay_ahead(self, neighbours="cones", length=5.5, width=3.0, run_in=6.0, y=0.0, speed=None):
        """The lane runs straight into a bay."""
        if run_in > 0:
            self.run(run_in, left=None, right_=None, speed=speed)
        h = self.h
        c = self.local(length / 2.0, 0.0)
        self.bay = {"position": [r2(c[0]), r2(y), r2(c[1])], "rotation": r2(h % 360)}
        if abs(length - 5.5) > 0.01 or abs(width - 3.0) > 0.01:
            self.bay["size"] = [r2(width), r2(length)]
        self.flank(c, h, length, width, neighbours, y)
        if neighbours != "none":
            self.end_barrier(c, h, length, width)
        self.point(add(c, fwd(h), length / 2.0 - 0.45), speed or min(self.speed, 3.0))
        self.ended = True

    def flank(self, c, h, length, width, neighbours, y=0.0):
        for side in (-1, 1):
            if neighbours == "cones":
                for a in (-length / 2.0 + 0.35, length / 2.0 - 0.35):
                    self.cone(add(add(c, fwd(h), a), right(h), side * (width / 2.0 + 0.7)), y=y)
            elif neighbours == "cars":
                i = len(self.props)
                cw, cl = PARKED[i % 5]
                lat = width / 2.0 + 0.45 + cw / 2.0
                self.prop("parkedCar", add(add(c, fwd(h), (length - cl) / 2.0 - 0.1), right(h), side * lat),
                          rotation=h + (180 if self.rng.random() < 0.5 else 0))
            elif neighbours == "mixed":
                if side < 0:
                    i = len(self.props)
                    cw, cl = PARKED[i % 5]
                    self.prop("parkedCar", add(add(c, fwd(h), (length - cl) / 2.0 - 0.1), right(h),
                                               side * (width / 2.0 + 0.45 + cw / 2.0)), rotation=h)
                else:
                    self.prop("lamp", add(add(c, fwd(h), length / 2.0 - 0.5), right(h), side * (width / 2.0 + 0.6)))
                    self.cone(add(add(c, fwd(h), -length / 2.0 + 0.35), right(h), side * (width / 2.0 + 0.7)))

    def reverse_bay(self, side, neighbours="cars", radius=5.5, length=5.5, width=3.0, approach=10.0, style="cones"):
        """Drive past a side bay, stop, and reverse into it."""
        open_len = radius + width / 2.0 + 3.5
        self.run(approach, left=style, right_=style if side < 0 else style, open_right_last=open_len if side > 0 else 0.0,
                 open_left_last=open_len if side < 0 else 0.0)
        self.switch(side, radius)
        self.bay_ahead(neighbours, length, width, run_in=0.8, speed=2.2)

    def parallel(self, side, length=8.6, width=2.6, style="kerb", speed=1.8, radius=6.0):
        """Parallel parking: pass the gap between two parked cars, stop, reverse in.

        The reverse is an S of two arcs of `radius` that keeps LINE_CLEARANCE
        from the corner of the car in front; the gap is made as long as that
        needs."""
        m = self.h
        sv = right(m) if side > 0 else (-right(m)[0], -right(m)[1])
        shift = self.width / 2.0 + 0.3 + width / 2.0 - 0.1
        phi = math.acos(1.0 - shift / (2.0 * radius))
        span = 2.0 * radius * math.sin(phi)
        front_w, front_l = PARKED[(len(self.props) + 2) % 5]  # the second prop laid below
        # Along the lane from the piece's start: bay centre `bc`, the S ends at `e`.
        before = 6.0
        while True:
            bay_along = before + length / 2.0
            front_rear = bay_along + length / 2.0 + 0.3
            corner = Box(add(add(self.pos, fwd(m), front_rear + front_l / 2.0), sv, shift), front_w / 2.0, front_l / 2.0, m, "")
            ok = None
            e = bay_along + length / 2.0
            while e >= bay_along - length / 2.0 + 3.6:
                sp = self.s_curve(add(self.pos, fwd(m), e + span), m, side, phi, radius)
                # the line keeps its clearance, and so does the body of a long car laid along it
                if min(corner.distance(p) for p, _ in sp) >= LINE_CLEARANCE + 0.05 and \
                        min(Box(p, 0.98, 2.45, hh, "").gap(corner) for p, hh in sp) >= 0.45:
                    ok = e
                    break
                e -= 0.1
            if ok is not None:
                break
            length += 0.2
        stop_along = ok + span
        start = self.pos
        bc = add(add(start, fwd(m), bay_along), sv, shift)
        total_len = stop_along + 4.0
        path = straight_path(start, m, total_len)
        self.edge_run(path, -side, style)
        # a low kerb stone behind the bay: the car may touch it, it is no hazard
        kerb_lat = shift + width / 2.0 + 1.0
        self.prop("block", add(add(start, fwd(m), total_len / 2.0), sv, kerb_lat + 0.2), rotation=m,
                  size=[0.4, KERB_STONE, total_len], material="kerb")
        # parked cars nose to tail either side of the gap: the one behind first
        placed = 0
        for a0, direction in ((bay_along - length / 2.0 - 0.8, -1), (front_rear, 1)):
            a = a0
            for k in range(2):
                i = len(self.props)
                cw, cl = PARKED[i % 5]
                mid = a + direction * (cl / 2.0)
                if mid - cl / 2.0 < -1.0 or mid + cl / 2.0 > total_len + 1.0:
                    break
                self.prop("parkedCar", add(add(start, fwd(m), mid), sv, shift), rotation=m)
                placed += 1
                a += direction * (cl + 1.0)
        n = max(1, int(stop_along // 4.0))
        for i in range(1, n + 1):
            self.point(add(start, fwd(m), i * stop_along / n), 3.0)
        self.pos = add(start, fwd(m), stop_along)
        self.point(add(self.pos, fwd(m), 1.45), 2.5)
        self.prop("barrier", add(self.pos, fwd(m), 4.8), rotation=m, size=[self.width + 0.6, 1.0, 0.35])
        self.gear = "R"
        sp = self.s_curve(self.pos, m, side, phi, radius)
        tl = path_length(sp)
        k = 9
        for i in range(1, k + 1):
            p, _ = path_at(sp, tl * i / k)
            self.point(p, speed)
        h = m + 180.0
        self.bay = {"position": [r2(bc[0]), 0.0, r2(bc[1])], "rotation": r2(h % 360), "size": [r2(width), r2(length)]}
        self.point(add(bc, fwd(h), length / 2.0 - 0.45), speed)
        self.ended = True

    def s_curve(self, at, m, side, phi, radius):
        """The reverse S from `at` (facing m): the tail turns to `side`, then straightens."""
        back = m + 180.0
        a = arc_path(at, back, -side * math.degrees(phi), radius)
        b = arc_path(a[-1][0], a[-1][1], side * math.degrees(phi), radius)
        return a + b[1:]

    def lift_deck(self, deck_length=14.0, style="containers", bay_margin=2.0, neighbours="cones"):
        """A lift plate takes the car up to a deck of containers with the bay on top."""
        plate = 6.5
        rise = 1.2
        top = rise + 0.2
        pc = self.local(plate / 2.0 + 1.0, 0.0)
        self.run(1.0, left=None, right_=None, speed=2.5)
        self.prop("trigger", pc, rotation=self.h, size=[3.4, 2.0, plate], tag="ContainerUp")
        # the side walls of the lift well, along the plate
        for side in (-1, 1):
            self.prop("barrier", add(pc, right(self.h), side * 2.6), rotation=self.h, size=[0.35, 1.0, plate])
        self.lift = Box(add(pc, fwd(self.h), plate / 2.0 - 0.9), 1.7, 0.2, self.h, "lift")
        self.floor.append(Box(pc, 1.7, plate / 2.0, self.h, "plate"))
        # the deck starts where the raised plate ends (pc was taken before the
        # run above moved the piece's start on)
        start = add(pc, fwd(self.h), plate / 2.0)
        deck_c = add(start, fwd(self.h), deck_length / 2.0 + 0.02)
        colours = ["containerRed", "containerBlue", "containerGreen", "containerYellow"]
        # the deck: container-sized blocks side by side, their tops at the plate's height
        for k, lat in enumerate((-2.45, 0.0, 2.45)):
            self.prop("block", add(deck_c, right(self.h), lat), rotation=self.h, size=[2.45, top, deck_length],
                      material=colours[(self.number + k) % 4])
        self.floor.append(Box(deck_c, 3.7, deck_length / 2.0, self.h, "deck"))
        for a in (2.0, plate / 2.0 + 1.0, plate + 0.5):
            self.point(self.local(a, 0.0), 2.5)
        self.pos = start
        self.run(2.0, left=None, right_=None, speed=2.5)
        bl = 5.5
        c = self.local(deck_length - 2.0 - bl / 2.0 - bay_margin, 0.0)
        self.run(dist(self.pos, c) - bl / 2.0, left=None, right_=None, speed=2.5)
        self.bay = {"position": [r2(c[0]), r2(top), r2(c[1])], "rotation": r2(self.h % 360)}
        if neighbours == "cones":
            for side in (-1, 1):
                for a in (-bl / 2.0 + 0.35, bl / 2.0 - 0.35):
                    self.cone(add(add(c, fwd(self.h), a), right(self.h), side * 2.2), y=top)
            self.prop("barrier", add(c, fwd(self.h), bl / 2.0 + 1.1), rotation=self.h, size=[4.6, 1.0, 0.4], y=top)
        else:
            side_props(self, neighbours, y=top)  # the Cone hurdles and Challenge pieces' own
        self.point(add(c, fwd(self.h), bl / 2.0 - 0.45), 2.2)
        self.ended = True

    # --- output -----------------------------------------------------------

    def solids(self):
        """Footprints of everything the car can hit (and what it is)."""
        out = []
        for i, p in enumerate(self.props):
            k = p["kind"]
            c = (p["position"][0], p["position"][2])
            h = p.get("rotation", 0.0)
            y = p["position"][1]
            if k == "cone":
                s = p.get("size", CONE)
            elif k in ("barrier", "block"):
                s = p["size"]
            elif k == "container":
                s = p.get("size", CONTAINER)
            elif k == "lamp":
                s = p.get("size", LAMP)
            elif k == "parkedCar":
                w, l = PARKED[i % 5]
                s = (w, 1.5, l)
            elif k == "gate":
                s = p.get("size", (5.0, 1.1, 0.3))
                for side in (-1, 1):
                    out.append((Box(add(c, right(h), side * (s[0] / 2.0 + 0.25)), 0.2, 0.2, h, "gate post %d" % i), y, 1.3))
                continue
            else:
                continue
            if k == "block" and any(f.what == "deck" and dist(f.c, c) < 9 for f in self.floor):
                continue  # the deck itself is floor
            if k == "block" and s[1] <= KERB_STONE and "tag" not in p:
                continue
            out.append((Box(c, s[0] / 2.0, s[2] / 2.0, h, "%s %d" % (k, i)), y, s[1]))
        return out

    def data(self):
        return {
            "number": self.number,
            "title": self.title,
            "placement": {"position": [0, 0, 0], "rotation": 0},
            "props": self.props,
            "bay": self.bay,
            "drivingLine": self.line,
        }


# --- paths -----------------------------------------------------------------

def straight_path(start, h, length, step=0.5):
    n = max(1, int(math.ceil(length / step)))
    return [(add(start, fwd(h), length * i / n), h) for i in range(n + 1)]


def arc_path(start, h, angle, radius, step=0.4):
    """Centre-line points of an arc; + angle turns right."""
    sgn = 1 if angle > 0 else -1
    c = add(start, right(h), sgn * radius)
    total = abs(math.radians(angle)) * radius
    n = max(2, int(math.ceil(total / step)))
    out = []
    for i in range(n + 1):
        a = angle * i / n
        hh = h + a
        p = add(c, right(hh), -sgn * radius)
        out.append((p, hh))
    return out


def path_length(path):
    return sum(dist(path[i][0], path[i + 1][0]) for i in range(len(path) - 1))


def path_at(path, s):
    acc = 0.0
    for i in range(len(path) - 1):
        d = dist(path[i][0], path[i + 1][0])
        if acc + d >= s - 1e-9 or i == len(path) - 2:
            t = 0.0 if d == 0 else min(1.0, max(0.0, (s - acc) / d))
            p = add(path[i][0], (path[i + 1][0][0] - path[i][0][0], path[i + 1][0][1] - path[i][0][1]), t)
            return p, path[i][1] + (path[i + 1][1] - path[i][1]) * t
        acc += d
    return path[-1]


def resample(points, step):
    """Points every `step` metres along a polyline, from its start."""
    out = [points[0]]
    acc = 0.0
    for i in range(len(points) - 1):
        a, b = points[i], points[i + 1]
        d = dist(a, b)
        while acc + d >= step:
            t = (step - acc) / d
            a = add(a, (b[0] - a[0], b[1] - a[1]), t)
            out.append(a)
            d = dist(a, b)
            acc = 0.0
        acc += d
    return out


def along_of(start, h, q):
    f = fwd(h)
    return (q[0] - start[0]) * f[0] + (q[1] - start[1]) * f[1]


def frange(a, b, step):
    out = []
    x = a
    while x <= b + 1e-6:
        out.append(x)
        x += step
    return out


# --- the checks ------------------------------------------------------------

def line_samples(course, step=0.25):
    pts = [(0.0, 0.0)] + [tuple(p["at"]) for p in course.line]
    out = []
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        n = max(1, int(math.ceil(dist(a, b) / step)))
        for k in range(n + 1):
            out.append(add(a, (b[0] - a[0], b[1] - a[1]), k / n))
    return out


def check_line(course, solids):
    """Every line point keeps LINE_CLEARANCE from every solid prop."""
    samples = line_samples(course)
    last = tuple(course.line[-1]["at"])
    for box, _y, _h in solids:
        for p in samples:
            d = box.distance(p)
            if d < LINE_CLEARANCE:
                raise LevelError("level %d: the line passes %.2f m from %s at (%.1f, %.1f)"
                                 % (course.number, d, box.what, p[0], p[1]))


def check_area(course):
    for p in course.props:
        q = (p["position"][0], p["position"][2])
        if dist(q, PLAY_CENTRE) > PLAY_RADIUS[mode_of(course.number)[0]]:
            raise LevelError("level %d: %s at (%.1f, %.1f) is outside the play area" % (course.number, p["kind"], q[0], q[1]))


def simulate(course, solids, car=HATCH, dt=1.0 / 60.0, limit=240.0):
    """Drives the line as the autopilot does, with a simple model of the car.

    Returns (time, closest approach to a solid, what it was)."""
    line = course.line
    bay = course.bay
    bl = bay.get("size", [3.0, 5.5])
    bh = bay["rotation"]
    bc = (bay["position"][0], bay["position"][2])
    # The bay's goal is the bay less the parking reach; the car's core (the
    # reach less its own half extents) meets it once the car is within the lines.
    goal = Box(bc, max(bl[0] / 2.0 - PARKING_REACH[0], 0.01), max(bl[1] / 2.0 - PARKING_REACH[1], 0.01), bh, "goal")
    x, z, yaw, v, delta = 0.0, 0.0, 0.0, 0.0, 0.0
    target, state, hold, gear = 0, "drive", 0.0, 0
    best, since = 1e9, 0.0
    lifted, held = False, 0.0
    closest, what = 1e9, ""
    hw, hl = car["width"] / 2.0, car["length"] / 2.0
    last = len(line) - 1
    t = 0.0
    top = car["top"] / 3.6
    while t < limit:
        t += dt
        pos = (x, z)
        body = Box(pos, hw, hl, yaw, "car")
        # contacts
        for box, y, height in solids:
            if dist(box.c, pos) > box.radius() + 2.6 + min(closest, 1.0):
                continue
            g = body.gap(box)
            if g < closest:
                closest, what = g, "%s, the car at (%.1f, %.1f) facing %.0f" % (box.what, x, z, yaw % 360)
        core = Box(pos, max(PARKING_REACH[0] - hw, 0.005), max(PARKING_REACH[1] - hl, 0.005), yaw, "core")
        if core.gap(goal) <= 0.0:
            return t, closest, what
        if course.lift and not lifted and body.gap(course.lift) <= 0.0:
            lifted, held = True, 2.0
        if held > 0:
            held -= dt
            v = 0.0
            continue
        f = fwd(yaw)
        speed = v
        if state == "hold":
            hold -= dt
            throttle, brake, steer = 0.0, 1.0, 0.0
            if hold <= 0:
                state = "drive"
                target += 1
                best = 1e9
        if state != "hold":
            stopped = False
            while target < last and dist(pos, line[target]["at"]) < REACH:
                if line[target].get("stop"):
                    if abs(speed) < 0.25:
                        state, hold = "hold", HOLD
                        stopped = True
                    break
                target += 1
                best = 1e9
            pt = line[target]
            goalp = tuple(pt["at"])
            d = dist(pos, goalp)
            if d < best - 0.05:
                best, since = d, 0.0
            else:
                since += dt
                if since > 12.0:
                    raise LevelError("level %d: the model car is stuck before line point %d at (%.1f, %.1f)"
                                     % (course.number, target, x, z))
            want_gear = 1 if pt["gear"] == "R" else 0
            throttle, brake, steer = 0.0, 0.0, 0.0
            if stopped:
                brake = 1.0
            elif want_gear != gear:
                if abs(speed) > 0.2:
                    brake = 1.0
                else:
                    gear = want_gear
            if not stopped and want_gear == gear:
                rev = gear == 1
                motion = (-f[0], -f[1]) if rev else f
                to = ((goalp[0] - x) / d, (goalp[1] - z) / d) if d > 1e-4 else motion
                alpha = math.atan2(motion[1] * to[0] - motion[0] * to[1], motion[0] * to[0] + motion[1] * to[1])
                look = max(d, 2.0)
                curv = 2.0 * math.sin(alpha) / look
                wheel = math.atan(curv * car["base"])
                share = min(1.0, abs(speed) * 3.6 / car["top"])
                lim = math.radians(car["steer"]) * (1.0 + (car["high"] - 1.0) * share)
                steer = max(-1.0, min(1.0, wheel / lim))
                if rev:
                    steer = -steer
                want = pt["speed"] * (1.0 - 0.6 * min(1.0, abs(alpha) / 1.2))
                halt = False if target == last else (pt.get("stop", False) or line[target + 1]["gear"] != pt["gear"])
                if halt:
                    want = min(want, math.sqrt(2.0 * 1.5 * max(0.0, d - 0.6)))
                if target == last:
                    want = max(min(want, 0.8 + 0.6 * d), 1.2)
                along = -speed if rev else speed
                if along < -0.3:
                    brake = 1.0
                elif along > want + 0.8:
                    brake = max(0.1, min(1.0, (along - want) * 0.4))
                else:
                    throttle = max(0.05, min(1.0, 0.35 + (want - along) * 0.5))
                if halt and d < 0.8:
                    throttle, brake = 0.0, 1.0
                if rev:
                    throttle = -throttle
        # the car
        share = min(1.0, abs(v) * 3.6 / car["top"])
        lim = math.radians(car["steer"]) * (1.0 + (car["high"] - 1.0) * share)
        goal_d = steer * lim
        step = math.radians(car["steer_speed"]) * dt
        delta += max(-step, min(step, goal_d - delta))
        acc = 0.0
        bdec = brake * car["brake"] / car["mass"]
        if throttle != 0.0:
            against = (throttle > 0 and v < -0.05) or (throttle < 0 and v > 0.05)
            if against:
                bdec = max(bdec, abs(throttle) * car["brake"] / car["mass"])
            elif abs(v) < top:
                acc = throttle * car["engine"] / car["mass"]
        elif bdec == 0.0:
            bdec = 0.15
        v += acc * dt
        if bdec > 0.0:
            dv = bdec * dt
            v = 0.0 if abs(v) <= dv else v - math.copysign(dv, v)
        beta = math.atan(0.5 * math.tan(delta))
        yaw += math.degrees(v * math.cos(beta) * math.tan(delta) / car["base"]) * dt
        fx = fwd(yaw + math.degrees(beta))
        x += v * fx[0] * dt
        z += v * fx[1] * dt
    raise LevelError("level %d: the model car did not park within %d s" % (course.number, limit))


def check(course):
    if not course.ended or not course.bay:
        raise LevelError("level %d: the course has no bay" % course.number)
    solids = course.solids()
    check_area(course)
    check_line(course, solids)
    t, closest, what = simulate(course, solids)
    if closest < BODY_CLEARANCE:
        raise LevelError("level %d: the model car comes %.2f m from %s" % (course.number, closest, what))
    return t, closest, what


# --- pieces for Cone hurdles and Challenge ---

# What stands beside a bay in these two modes (see `side_props`).
HURDLE_FLANKS = ["cones", "striped", "blinkers", "wall"]
PORT_FLANKS = ["cars", "boxes", "mixedBoxes", "carAndBox"]


def side_props(c, neighbours, y=0.0):
    """Props either side of the course's bay and a barrier beyond it.

    cones: a cone at each corner; striped: three striped cones a side;
    blinkers: two blinking cones a side, set back; wall: a row of cones the
    bay's length; boxes: a short container a side; mixedBoxes: a short
    container on the left and a parked car on the right, carAndBox the other
    way round; cars: parked cars (the Course's own flank)."""
    bay = c.bay
    h = bay["rotation"]
    bc = (bay["position"][0], bay["position"][2])
    width, length = bay.get("size", [3.0, 5.5])
    if neighbours == "cars":
        c.flank(bc, h, length, width, "cars", y)
    for side in (-1, 1):
        def at(a, lat):
            return add(add(bc, fwd(h), a), right(h), side * lat)
        if neighbours == "cones":
            for a in (-length / 2.0 + 0.35, length / 2.0 - 0.35):
                c.cone(at(a, width / 2.0 + 0.7), y=y)
        elif neighbours == "striped":
            for a in (-length / 2.0 + 0.35, 0.0, length / 2.0 - 0.35):
                c.cone(at(a, width / 2.0 + 0.6), y=y, material="coneStripe")
        elif neighbours == "blinkers":
            for a in (-length / 2.0 + 0.9, length / 2.0 - 0.35):
                c.cone(at(a, width / 2.0 + 0.9), y=y, blinker=True)
        elif neighbours == "wall":
            for a in frange(-length / 2.0 + 0.3, length / 2.0 - 0.2, 1.05):
                c.cone(at(a, width / 2.0 + 0.75), y=y)
        elif neighbours == "boxes" or (neighbours == "mixedBoxes" and side < 0) or \
                (neighbours == "carAndBox" and side > 0):
            c.prop("container", at((length - 2.99) / 2.0, width / 2.0 + 0.5 + 1.225), rotation=h,
                   size=[2.45, 2.6, 2.99], y=y)
        elif neighbours in ("mixedBoxes", "carAndBox"):
            cw, cl = PARKED[len(c.props) % 5]
            c.prop("parkedCar", at((length - cl) / 2.0 - 0.1, width / 2.0 + 0.45 + cw / 2.0), rotation=h + 180)
    c.prop("barrier", add(bc, fwd(h), length / 2.0 + 1.1), rotation=h, size=[width + 1.6, 1.0, 0.4], y=y)


def bay_with(c, neighbours, run_in, width=3.0, length=5.5, speed=None):
    """A bay straight ahead with `neighbours` (see `side_props`) beside it."""
    c.bay_ahead("none", length=length, width=width, run_in=run_in, speed=speed)
    side_props(c, neighbours)


def reverse_into(c, side, neighbours, radius, approach, style, width=3.0):
    """Past a side bay, stop, and back into it (`Course.reverse_bay` with these modes' neighbours)."""
    open_len = radius + width / 2.0 + 3.5
    c.run(approach, left=style, right_=style, open_right_last=open_len if side > 0 else 0.0,
          open_left_last=open_len if side < 0 else 0.0)
    c.switch(side, radius)
    bay_with(c, neighbours, 0.8, width=width, speed=2.2)


def off_grid_turn(c, j):
    """A turn that leaves the course at an angle to the lot's grid, for an angled stall."""
    rest = c.h % 90.0
    if min(rest, 90.0 - rest) < 10.0:
        a = (45.0, 35.0, 50.0, 40.0)[j % 4]
    else:
        a = 30.0
    return a if j % 2 == 0 else -a


def crane_bay(c, j, d, run_in, width=3.0):
    """A bay on the quay between two short containers that a crane sets down
    as the car comes in: one of them is held up high and lowered when the car
    passes its "AnimationTrigger" zone, 7 m before the bay (both of them from
    the third such level on)."""
    c.bay_ahead("none", width=width, run_in=run_in, speed=2.2)
    bay = c.bay
    h = bay["rotation"]
    bc = (bay["position"][0], bay["position"][2])
    length = bay.get("size", [3.0, 5.5])[1]
    moving = (1,) if j < 2 else (-1, 1)
    if j % 2 == 1:
        moving = tuple(-s for s in moving)
    height = 7.0
    for side in (-1, 1):
        lat = width / 2.0 + 0.5 + 1.225
        along = (length - 2.99) / 2.0 - (0.0 if side > 0 else (0.0, 1.0, 0.5, 1.5)[j % 4])
        q = add(add(bc, fwd(h), along), right(h), side * lat)
        if side in moving:
            # the zone lies on the lane before the bay, in the container's own (raised) space
            c.prop("container", q, rotation=h, size=[2.45, 2.6, 2.99], y=height,
                   move={"by": [0.0, -height, 0.0], "turn": 0.0, "seconds": 3.0},
                   trigger={"tag": "AnimationTrigger", "offset": [r2(-side * lat), -height, r2(-along - length / 2.0 - 7.0)],
                            "size": [4.0, 2.0, 2.0]})
        else:
            c.prop("container", q, rotation=h, size=[2.45, 2.6, 2.99])
    c.end_barrier(bc, h, length, width)


def crane_run(c, length, style="containers"):
    """A lane between containers where a crane lifts one box of the row off
    the quay as the car goes by (a "MoveCar"-style one-shot move played by an
    "AnimationTrigger" zone); the box rises straight up, clear of the lane."""
    start, h = c.pos, c.h
    c.run(length, style, style, coins=1)
    # the container nearest the middle of the run, on the left, is the one lifted
    best = None
    for i, p in enumerate(c.props):
        if p["kind"] == "container" and "move" not in p and p["position"][1] == 0.0:
            q = (p["position"][0], p["position"][2])
            a = along_of(start, h, q)
            lat = (q[0] - start[0]) * right(h)[0] + (q[1] - start[1]) * right(h)[1]
            if 0.0 < a < length and lat < 0 and (best is None or abs(a - length / 2.0) < best[0]):
                best = (abs(a - length / 2.0), i, lat, a)
    if best is None:
        return
    _, i, lat, a = best
    p = c.props[i]
    p["move"] = {"by": [0.0, 6.0, 0.0], "turn": 0.0, "seconds": 4.0}
    p["trigger"] = {"tag": "AnimationTrigger", "offset": [r2(-lat), 0.0, -6.0], "size": [4.0, 2.0, 2.0]}
    p.pop("seeThrough", None)


def junction_to(c, side):
    """A T-junction: stop, change gear and carry on the other way round the corner to `side`."""
    c.run(9.0, "containers", "containers", open_right_last=9.5 if side > 0 else 0.0,
          open_left_last=9.5 if side < 0 else 0.0)
    c.switch(side)
    c.run(3.0, None, None)
    c.run(6.5, "containers", "containers")


def tight_parallel(c, side, length, width=2.6, style="containers", speed=1.6):
    """Parallel parking in a gap too short to enter in one go: pass the gap,
    stop, back in on an S that ends with the tail near the car behind, stop,
    and pull forward turning in to straighten in the middle of the gap.

    The S and the pull forward are searched for the course's gap: the first
    car of the catalogue, laid along them, keeps its clearance from the
    parked cars and the lane's edge (the level's own checks then drive it)."""
    m = c.h
    sv = right(m) if side > 0 else (-right(m)[0], -right(m)[1])
    shift = c.width / 2.0 + 0.3 + width / 2.0 - 0.1
    start = c.pos
    before = 6.5
    bay_along = before + length / 2.0
    front_rear = bay_along + length / 2.0 + 0.3

    def at(a, lat):
        return add(add(start, fwd(m), a), sv, lat)

    # the room: the lane's far edge, parked cars either side of the gap, a
    # low kerb stone behind them (no hazard), a barrier across the lane's end
    total = front_rear + 12.0
    c.edge_run(straight_path(start, m, total), -side, style)
    c.prop("block", at(total / 2.0, shift + width / 2.0 + 1.2), rotation=m, size=[0.4, KERB_STONE, total], material="kerb")
    for a0, direction in ((bay_along - length / 2.0 - 0.8, -1), (front_rear, 1)):
        a = a0
        for k in range(2):
            cw, cl = PARKED[len(c.props) % 5]
            mid = a + direction * (cl / 2.0)
            if mid - cl / 2.0 < -1.0:
                break
            c.prop("parkedCar", at(mid, shift), rotation=m)
            a += direction * (cl + 1.0)
    solids = [s for s in c.solids() if dist(s[0].c, at(bay_along, 0.0)) < 25.0]
    hw, hl = HATCH["width"] / 2.0, HATCH["length"] / 2.0

    def gap_along(path, heading_of):
        g = 9.0
        for p, h in path[::2] + [path[-1]]:
            body = Box(p, hw, hl, heading_of(h), "car")
            for box, _y, _h in solids:
                if dist(box.c, p) < box.radius() + 3.0:
                    g = min(g, body.gap(box))
        return g

    best = None
    for radius in (5.0, 5.6, 6.2):
        for phi1 in frange(25.0, 65.0, 2.5):
            for phi2 in frange(0.0, phi1 - 4.0, 1.0):
                for r3 in (radius, 5.5, 7.0):
                    # laid from a stop at along 0, then moved so the end sits in the gap
                    a1 = arc_path((0.0, 0.0), 180.0, -side * phi1, radius)
                    a2 = arc_path(a1[-1][0], a1[-1][1], side * phi2, radius) if phi2 > 0 else [a1[-1]]
                    car_h = a2[-1][1] - 180.0
                    turn = ((0.0 - car_h + 180.0) % 360.0) - 180.0
                    a3 = arc_path(a2[-1][0], car_h, turn, r3)
                    end = a3[-1][0]
                    # laid facing +Z: x is the lane's lateral, z along it
                    if abs(end[0] * side - shift) > 0.15:
                        continue
                    shift_along = bay_along + 0.2 - end[1]
                    stop_along = shift_along
                    if stop_along < front_rear + 0.5:
                        continue

                    def moved(path):
                        return [(at(stop_along + p[1], p[0] if side > 0 else -p[0]), h + m) for p, h in path]
                    rev = moved(a1 + a2[1:])
                    fwd_part = moved(a3)
                    g = min(gap_along(rev, lambda h: h - 180.0), gap_along(fwd_part, lambda h: h))
                    key = (g, -stop_along)
                    if best is None or key > best[0]:
                        best = (key, stop_along, rev, fwd_part)
    if best is None or best[0][0] < 0.3:
        raise LevelError("level %d: no back-and-forth fits a %.1f m gap" % (c.number, length))
    _, stop_along, rev, fwd_part = best
    n = max(1, int(stop_along // 4.0))
    for i in range(1, n + 1):
        c.point(at(i * stop_along / n, 0.0), 3.0)
    c.pos = at(stop_along, 0.0)
    c.point(add(c.pos, fwd(m), 1.45), 2.5)
    c.prop("barrier", at(total - 0.5, 0.0), rotation=m, size=[c.width + 0.6, 1.0, 0.35])
    c.gear = "R"
    tl = path_length(rev)
    for i in range(1, 9):
        p, _ = path_at(rev, tl * i / 8)
        c.point(p, speed)
    # the car stops about 0.7 m short of a stop point: it lies that far on
    p, h = rev[-1]
    c.point(add(p, fwd(h), 0.7), speed, stop=True)
    c.gear = "D"
    tl = path_length(fwd_part)
    for i in range(1, 6):
        p, _ = path_at(fwd_part, tl * i / 5)
        c.point(p, 1.4)
    bc = at(bay_along, shift)
    c.bay = {"position": [r2(bc[0]), 0.0, r2(bc[1])], "rotation": r2(m % 360), "size": [r2(width), r2(length)]}
    c.point(add(bc, fwd(m), min(length / 2.0 - 0.95, 1.2)), 1.2)
    c.ended = True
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


# --- the levels ------------------------------------------------------------

def lerp(a, b, t):
    return a + (b - a) * t


def mode_of(n):
    for name, a, b in MODES:
        if a <= n <= b:
            return name, (n - a) / float(max(1, b - a))
    raise LevelError("level %d belongs to no mode" % n)


TITLES = {
    "Classic": ["Lot lanes", "Tight aisle", "Round the block", "Cars either side", "Back in", "Cone corridor",
                "Long way round", "The narrow lot", "Reverse at the end", "Lot master"],
    "Modern": ["Plaza", "Kerbside", "Boom gate", "Lamp row", "Square turn", "Gatehouse", "Under the lamps",
               "City block", "Between kerbs", "Parked up", "Corner shop", "Two gates", "Narrow street",
               "Side street", "Kerb and cone", "Parallel", "Plaza loop", "Downtown", "Rush hour", "City master"],
    "Cone hurdles": ["First slalom", "Weave", "Gate of cones", "Zig", "Zag", "Chicane", "Blinkers", "Tight gate",
                     "Long slalom", "Cone maze", "S and slalom", "Needle", "Double gate", "Hurdles", "Sidestep",
                     "Orange forest", "Flashing gates", "Cone canyon", "Quick hands", "Twin chicane", "Snake",
                     "Blinker alley", "Gate run", "Dance", "Switchback", "Narrow weave", "Cone storm",
                     "Tight turns", "Threading", "Cone sprint", "Cone wall", "Needle run", "Cone master",
                     "The gauntlet", "Hurdle champion"],
    # by ending, in turn: lift, parallel, reverse bay, backwards (see CHALLENGE_ENDINGS)
    "Challenge": ["Quay side", "Container row", "Back to the boxes", "Lift off", "Stacks", "Dock gate",
                  "Reverse the row", "Top deck", "Parallel at the quay", "Crane lane", "Long reverse",
                  "Upper berth", "Between the boxes", "Tight quay", "Backwards home", "The lift", "Harbour squeeze",
                  "Container maze", "Reverse out", "High deck", "Night shift", "Box canyon", "The long way back",
                  "Dock master", "Last berth"],
}


def build(n, variant):
    mode, d = mode_of(n)
    rng = random.Random(n * 7919 + variant * 104729)
    rng.variant = variant
    first = [m for m in MODES if m[0] == mode][0][1]
    k = n - max(first, FIRST)
    title = TITLES[mode][k] if k < len(TITLES[mode]) else "Level %d" % n
    if mode == "Classic":
        return classic(n, d, rng, title)
    if mode == "Modern":
        return modern(n, d, rng, title)
    if mode == "Cone hurdles":
        return hurdles(n, d, rng, title)
    return challenge(n, d, rng, title)


def side_choice(rng):
    return rng.choice((-1, 1))


# Classic and Modern are laid from a plan, one entry per level of the mode in
# order, so that no two levels open or end alike and the curve rises: the
# edges, the lane's width, the run to the first piece and what stands behind
# the start (or, with back_out, a start backing out that turns off to that
# side); the pieces (turn signs + right, - left; None turns back towards
# the middle); the ending.

CLASSIC_PLAN = [
    # 11 Lot lanes
    dict(edge="cones", width=5.8, behind="barrier", start=6.0, pieces=[("bend", 1, 90, 8.5), ("run", 6.0)],
         end=("ahead", "cars")),
    # 12 Tight aisle
    dict(edge="barriers", width=5.3, behind="cones", start=10.0, pieces=[("chicane", -2.0, 12.0), ("run", 4.0)],
         end=("ahead", "cones")),
    # 13 Round the block
    dict(edge="striped", width=5.6, behind="barrier", start=4.0,
         pieces=[("bend", -1, 90, 8.0), ("run", 4.0), ("bend", -1, 90, 8.0), ("run", 4.0)], end=("ahead", "mixed")),
    # 14 Cars either side
    dict(edge="barriers", width=5.4, behind="barrier", start=7.0, parked=-1,
         pieces=[("gate", 4.4), ("run", 6.0, 1), ("bend", None, 90, 7.5), ("run", 4.0)], end=("ahead", "cars")),
    # 15 Back in
    dict(edge="cones", width=5.6, behind="car", start=6.0, parked=1, pieces=[("run", 4.0)],
         end=("reverse", 1, "cars", 3.0)),
    # 16 Cone corridor
    dict(edge="cones", width=5.2, behind="cones", start=5.0, spacing=1.6,
         pieces=[("chicane", 2.5, 11.0), ("run", 3.0), ("bend", 1, 90, 7.5), ("run", 4.0)],
         end=("reverse", -1, "cones", 3.0)),
    # 17 Long way round
    dict(edge="striped", width=5.2, behind="car", start=12.0,
         pieces=[("bend", 1, 90, 7.5), ("run", 8.0), ("bend", 1, 90, 7.5), ("run", 6.0)], end=("angled", -1, "cars")),
    # 18 The narrow lot
    dict(edge="barriers", width=4.9, behind="cones", start=5.0,
         pieces=[("bend", None, 90, 7.5), ("run", 3.0), ("gate", 3.8)], end=("reverse", 1, "cars", 2.8)),
    # 19 Reverse at the end
    dict(edge="cones", width=5.0, behind="barrier", start=14.0, parked=-1,
         pieces=[("bend", -1, 45, 7.0), ("chicane", 2.8, 10.0), ("run", 3.0), ("bend", 1, 45, 7.0)],
         end=("reverse", -1, "mixed", 2.8)),
    # 20 Lot master: backs out of its stall to start
    dict(edge="striped", width=4.8, behind="car", start=8.0, back_out=1,
         pieces=[("gate", 3.6), ("run", 3.0), ("bend", None, 90, 7.0), ("run", 3.0), ("chicane", 2.2, 12.0)],
         end=("reverse", 1, "cars", 2.7)),
]

MODERN_PLAN = [
    # 21 Plaza
    dict(edge=("kerb", "kerb"), width=5.8, behind="block", start=8.0, lamps=True,
         pieces=[("bend", 1, 90, 8.0, ("planters", "kerb"))], end=("ahead", "mixed")),
    # 22 Kerbside
    dict(edge=("kerb", "kerb"), width=5.7, behind="planter", start=10.0, parked=1, lamps=True,
         pieces=[("run", 8.0, -1), ("bend", None, 90, 8.0)], end=("ahead", "cars")),
    # 23 Boom gate
    dict(edge=("hedge", "hedge"), width=5.6, behind="block", start=5.0,
         pieces=[("boom", 5.0, False), ("run", 3.0), ("bend", None, 90, 8.0)], end=("ahead", "cars")),
    # 24 Lamp row
    dict(edge=("kerb", "hedge"), width=5.6, behind="lamps", start=12.0, lamps=True, pieces=[("bend", -1, 90, 8.0)],
         end=("ahead", "lamps")),
    # 25 Square turn
    dict(edge=("planters", "planters"), width=5.5, behind="block", start=6.0,
         pieces=[("bend", 1, 90, 7.5), ("run", 4.0), ("bend", 1, 90, 7.5)], end=("ahead", "mixed")),
    # 26 Gatehouse: the bay waits just past the gate
    dict(edge=("hedge", "kerb"), width=5.4, behind="block", start=7.0, pieces=[("bend", -1, 90, 7.5), ("run", 3.0)],
         end=("gate", "cars")),
    # 27 Under the lamps
    dict(edge=("kerb", "kerb"), width=5.4, behind="planter", start=9.0, lamps=True, pieces=[("chicane", -2.2, 12.0)],
         end=("reverse", 1, "cars", 3.0)),
    # 28 City block
    dict(edge=("planters", "kerb"), width=5.3, behind="lamps", start=6.0, parked=-1,
         pieces=[("bend", 1, 90, 7.5), ("run", 4.0), ("bend", -1, 90, 7.5)], end=("reverse", -1, "cars", 3.0)),
    # 29 Between kerbs
    dict(edge=("kerb", "kerb"), width=5.2, behind="planter", start=10.0, pieces=[("chicane", 2.4, 11.0)],
         end=("back into angled", 1, "cars")),
    # 30 Parked up
    dict(edge=("hedge", "hedge"), width=5.2, behind="block", start=8.0, parked=1,
         pieces=[("bend", -1, 90, 7.5), ("run", 4.0)],
         end=("parallel", -1, 9.0, 6.0)),
    # 31 Corner shop
    dict(edge=("kerb", "planters"), width=5.1, behind="lamps", start=5.0,
         pieces=[("bend", None, 90, 7.0), ("boom", 4.5, False)],
         end=("back into angled", -1, "mixed")),
    # 32 Two gates
    dict(edge=("kerb", "kerb"), width=5.1, behind="block", start=6.0,
         pieces=[("boom", 4.4, True), ("bend", None, 90, 7.0), ("run", 3.0), ("boom", 4.2, False)],
         end=("reverse", 1, "cars", 2.9)),
    # 33 Narrow street
    dict(edge=("kerb", "hedge"), width=4.9, behind="planter", start=10.0,
         pieces=[("chicane", -2.5, 10.0), ("run", 3.0)],
         end=("parallel", -1, 8.8, 5.5)),
    # 34 Side street
    dict(edge=("planters", "planters"), width=5.0, behind="block", start=7.0,
         pieces=[("bend", 1, 90, 7.0), ("run", 6.0, 1), ("bend", 1, 90, 7.0)], end=("reverse", -1, "mixed", 2.8)),
    # 35 Kerb and cone
    dict(edge=("kerb", "kerb"), width=5.0, behind="lamps", start=6.0,
         pieces=[("chicane", 2.8, 10.0), ("run", 3.0), ("boom", 4.2, False)], end=("back into angled", -1, "cones")),
    # 36 Parallel
    dict(edge=("kerb", "kerb"), width=4.9, behind="block", start=8.0, lamps=True,
         pieces=[("bend", -1, 90, 7.0), ("run", 3.0)],
         end=("parallel", 1, 8.4, 5.0)),
    # 37 Plaza loop: backs out to start
    dict(edge=("planters", "kerb"), width=4.9, behind="planter", start=8.0, back_out=-1,
         pieces=[("bend", 1, 90, 7.0), ("run", 3.0), ("bend", 1, 90, 7.0), ("run", 3.0), ("bend", 1, 90, 7.0)],
         end=("reverse", 1, "mixed", 2.7)),
    # 38 Downtown
    dict(edge=("planters", "hedge"), width=4.8, behind="lamps", start=9.0, parked=-1, lamps=True,
         pieces=[("boom", 4.0, True), ("bend", -1, 90, 6.5)], end=("parallel", -1, 8.2, 4.7)),
    # 39 Rush hour: a car pulls out across the way as the car comes
    dict(edge=("kerb", "hedge"), width=4.8, behind="block", start=6.0,
         pieces=[("leaving", 1), ("bend", None, 90, 7.0), ("boom", 3.8, True)],
         end=("reverse", -1, "cars", 2.7)),
    # 40 City master: backs out to start
    dict(edge=("kerb", "kerb"), width=4.8, behind="planter", start=8.0, lamps=True, back_out=-1,
         pieces=[("chicane", 2.2, 12.0), ("run", 3.0), ("bend", None, 90, 7.0), ("boom", 4.0, True)],
         end=("parallel", 1, 7.8, 4.4)),
]


def behind_start(c, what):
    """What stands behind the car at the start."""
    w = c.width
    if what == "barrier":
        c.prop("barrier", (0, -3.2), rotation=90, size=[0.35, 1.0, w + 0.6])
    elif what == "cones":
        for x in frange(-w / 2.0, w / 2.0 + 0.01, w / 4.0):
            c.cone((x, -3.0), material="coneStripe")
    elif what == "car":
        c.prop("parkedCar", (0, -5.4), rotation=90)
    elif what == "block":
        c.prop("block", (0, -3.2), rotation=90, size=[0.6, 0.9, w + 1.0], material="concrete", tag="FailObject")
    elif what == "planter":
        c.prop("block", (0, -3.6), rotation=90, size=[1.2, 0.6, w + 1.0], material="concrete", tag="FailObject")
    elif what == "lamps":
        for x in (-w / 2.0 - 0.8, w / 2.0 + 0.8):
            c.prop("lamp", (x, -1.5))
        c.prop("block", (0, -3.2), rotation=90, size=[0.4, KERB_STONE, w + 1.0], material="kerb")


def edges(plan_edge):
    return plan_edge if isinstance(plan_edge, tuple) else (plan_edge, plan_edge)


def backing_start(c, plan, left, right_):
    """The car starts backing out: tail first down a short lane, then it stops,
    changes to drive and turns off to the plan's side."""
    side = plan["back_out"]
    w = c.width
    c.prop("barrier", (0, 3.4), rotation=90, size=[0.35, 1.0, w + 0.6])
    c.h, c.gear, c.speed = 180.0, "R", 2.6
    open_run(c, plan["start"], side, left, 8.5)
    c.switch(side, far_barrier=False)
    c.speed = 3.8
    c.run(3.0, left, right_)


def lay_plan(c, plan, chicane_edge, variant):
    """Lays the plan's start and pieces. A variant that is laid again (the one
    before failed a check) turns some bends the other way (bit i of the
    variant flips the i-th bend), and from the sixteenth on turns every bend
    back towards the middle with wider radii."""
    left, right_ = edges(plan["edge"])
    bends = 0
    spacing = plan.get("spacing")
    if plan.get("back_out"):
        backing_start(c, plan, left, right_)
    else:
        behind_start(c, plan["behind"])
        c.run(plan["start"] + (2.0 if variant >= 32 else 0.0), left=left, right_=right_,
              lamps=plan.get("lamps", False), parked=plan.get("parked", 0), spacing=spacing)
    for piece in plan["pieces"]:
        kind = piece[0]
        if kind == "bend":
            _, sign, deg, radius = piece[:4]
            l2, r2_ = edges(piece[4]) if len(piece) > 4 else (left, right_)
            if sign is None or variant >= 32:
                angle = c.inward((deg,))
            else:
                angle = sign * deg * (-1 if ((variant // 2) >> bends) & 1 else 1)
            bends += 1
            c.bend(angle, radius + 0.5 * (variant // 32), l2, r2_, coins=1)
        elif kind == "run":
            c.run(piece[1], left, right_, coins=1, parked=piece[2] if len(piece) > 2 else 0,
                  lamps=plan.get("lamps", False), spacing=spacing)
        elif kind == "chicane":
            c.chicane(piece[1], piece[2], chicane_edge)
        elif kind == "gate":
            c.cone_gate(piece[1])
        elif kind == "boom":
            c.boom_gate(opening=piece[1], stop=piece[2], style=left)
        elif kind == "leaving":
            leaving_car(c, piece[1], left, right_)
    return left, right_


def lay_ending(c, end, left, right_, radius, variant):
    """The plan's ending, after bends that leave room for it (odd variants
    bend back towards the middle, even ones the way with the most room)."""
    kind = end[0]
    style = left
    need = 32.0 if kind in ("reverse", "parallel", "back into angled") else 22.0
    if variant % 2:
        c.make_room(need, radius, left, right_)
    else:
        turn_for_room(c, need, radius, left, right_)
    if kind == "ahead":
        c.run(4.0, left, right_)
        if end[1] == "lamps":
            c.bay_ahead("none", run_in=5.0)
            lamp_flank(c)
            c.end_barrier((c.bay["position"][0], c.bay["position"][2]), c.bay["rotation"], 5.5, 3.0)
        else:
            c.bay_ahead(end[1], run_in=5.0)
    elif kind == "gate":
        c.boom_gate(opening=4.6, stop=True, style=style)
        c.bay_ahead(end[1], run_in=1.5, speed=2.5)
    elif kind == "reverse":
        _, side, neighbours, width = end
        c.reverse_bay(side, neighbours=neighbours, width=width, approach=10.0, style=style)
    elif kind == "angled":
        angled_bay(c, end[1], neighbours=end[2], style=style)
    elif kind == "back into angled":
        reverse_angled_bay(c, end[1], neighbours=end[2], style=style)
    elif kind == "parallel":
        # a shorter gap and a tighter S as the mode goes on
        c.parallel(end[1], length=end[2], style=style, radius=end[3])


def classic(n, d, rng, title):
    # 11..20: the open car park after the ten hand-made levels.
    plan = CLASSIC_PLAN[n - 11]
    c = Course(n, title, rng, plan["width"])
    c.speed = lerp(4.0, 3.5, d)
    left, right_ = lay_plan(c, plan, plan["edge"], rng.variant)
    lay_ending(c, plan["end"], left, right_, lerp(8.5, 6.5, d), rng.variant)
    return c


def modern(n, d, rng, title):
    # 21..40: the plaza between the towers: kerbs, hedges, planters, lamps, boom gates.
    plan = MODERN_PLAN[n - 21]
    c = PlazaCourse(n, title, rng, plan["width"])
    c.speed = lerp(4.0, 3.5, d)
    left, right_ = lay_plan(c, plan, "cones", rng.variant)
    lay_ending(c, plan["end"], left, right_, lerp(8.0, 6.5, d), rng.variant)
    return c


# Cone hurdles: a training ground of cones, blinkers and gates. Each level is
# planned by its place in the mode: the title, the first hurdle (its run-up
# and hand vary with each use of the same hurdle, so no two levels open
# alike), hurdles forced by the title, and the ending: A a bay ahead, G a cone
# gate before the bay, N an angled stall, B a boom gate before the bay, R a
# reverse into a side bay (each use of an ending has its own neighbours and
# approach). Reverse bays come more often as the mode goes on; the last
# level is the longest of them.
HURDLE_PLAN = [
    ("First slalom", "slalom", "A", []),
    ("Weave", "slalom", "A", []),
    ("Gate of cones", "gate", "G", []),
    ("Zig", "chicane", "A", []),
    ("Zag", "chicane", "N", []),
    ("Chicane", "chicane", "A", []),
    ("Blinkers", "blinkslalom", "B", []),
    ("Tight gate", "gate", "G", []),
    ("Sidestep", "chicane", "A", ["chicane"]),
    ("Orange forest", "slalom", "N", []),
    ("S and slalom", "chicane", "N", ["slalom"]),
    ("Needle", "gate", "G", []),
    ("Double gate", "gate", "B", ["gate"]),
    ("Hurdles", "slalom", "R", []),
    ("Long slalom", "slalom", "A", ["longslalom"]),
    ("Cone maze", "bend", "R", []),
    ("Flashing gates", "blinkgate", "B", []),
    ("Cone canyon", "bend", "R", []),
    ("Quick hands", "chicane", "G", ["slalom"]),
    ("Twin chicane", "chicane", "R", ["chicane"]),
    ("Snake", "slalom", "N", []),
    ("Blinker alley", "blinkslalom", "R", []),
    ("Gate run", "gate", "B", ["gate"]),
    ("Dance", "slalom", "R", []),
    ("Switchback", "bend", "N", ["bend"]),
    ("Narrow weave", "slalom", "R", []),
    ("Cone storm", "blinkslalom", "G", ["blinkgate"]),
    ("Tight turns", "bend", "R", ["bend"]),
    ("Threading", "gate", "N", ["slalom"]),
    ("Cone sprint", "slalom", "R", ["longslalom"]),
    ("Cone wall", "gate", "B", ["chicane"]),
    ("Needle run", "gate", "R", ["gate"]),
    ("Cone master", "chicane", "N", ["slalom", "gate"]),
    ("The gauntlet", "blinkslalom", "R", ["gate"]),
    ("Hurdle champion", "gate", "R", ["slalom", "blinkgate"]),
]
HURDLE_RUNS = [4.0, 2.0, 6.0, 3.0, 5.0]


def hurdle(c, kind, d, edge, hand, rng):
    """One hurdle of the training ground; `hand` (-1 / 1) picks its side."""
    if kind in ("slalom", "blinkslalom", "longslalom"):
        count = 3 if kind == "longslalom" else 2
        # (blinking cones stand closer: the weave is quicker)
        pitch = lerp(9.6, 9.0, d) if count == 3 else lerp(10.0, 8.6, d) if kind == "blinkslalom" else lerp(11.0, 9.2, d)
        c.slalom(count, pitch, lerp(2.3, 1.6, d), edge, blink=kind == "blinkslalom", speed=3.2, first=hand)
    elif kind in ("gate", "blinkgate"):
        c.cone_gate(lerp(4.6, 3.0, d), depth=1.0 + d * 2, blink=kind == "blinkgate" or d > 0.5)
    elif kind == "chicane":
        c.chicane(hand * lerp(2.0, 3.1, d), lerp(12.0, 8.8, d), edge)
    elif kind == "bend":
        c.bend(hand * (90 if rng.random() < 0.6 else 45), lerp(8.5, 6.0, d), edge, edge, coins=1)
    else:
        raise LevelError("level %d: no hurdle %r" % (c.number, kind))


def hurdles(n, d, rng, title):
    k = n - 41
    title, first, ending, forced = HURDLE_PLAN[k]
    j_first = [p[1] for p in HURDLE_PLAN[:k]].count(first)
    j_end = [p[2] for p in HURDLE_PLAN[:k]].count(ending)
    width = lerp(5.8, 4.6, d)
    c = Course(n, title, rng, width)
    c.speed = 3.5
    edge = "cones" if k < 3 else ("cones", "striped", "cones", "blinkers")[k % 4]
    radius = lerp(8.5, 6.0, d)
    c.prop("barrier", (0, -3.2), rotation=90, size=[0.35, 1.0, width + 0.6])
    # the opening: a run-up of its own length, then the level's first hurdle
    # (a long slalom leaves room for no more than a short run-up; the blinking
    # hurdles take the run-ups in another order than the plain ones)
    run_up = (HURDLE_RUNS if not first.startswith("blink") else (2.5, 4.5, 3.5, 5.5))[j_first % 5]
    c.run(run_up if first != "longslalom" else (2.0, 3.0, 1.0)[j_first % 3], edge, edge)
    hurdle(c, first, d, edge, 1 if j_first % 2 == 0 else -1, rng)
    c.run(3.0, edge, edge)
    # then a bend and a hurdle in turn, more of them as the mode goes on
    # (the title's own hurdles take the places of the drawn ones)
    middle = []
    # (a long slalom takes the room of a bend and a hurdle)
    # (and from the middle of the mode on, the levels that end without a
    # reverse get one piece more)
    count = 1 + int(d * 2.2) + (ending != "R" and d > 0.5)
    count = 2 * len(forced) if "longslalom" in forced else max(count, 2 * len(forced))
    for i in range(count):
        if i % 2 == 0:
            middle.append("bend")
        else:
            middle.append(forced[i // 2] if i // 2 < len(forced) else rng.choice(["slalom", "chicane", "gate"]))
    for kind in middle:
        if kind == "bend":
            c.bend(c.inward((90, 45)), radius, edge, edge, coins=1)
        else:
            c.make_room(40.0 if kind == "longslalom" else 30.0, radius, edge, edge)
            hurdle(c, kind, d, edge, side_choice(rng), rng)
        c.run(3.0, edge, edge)
    c.make_room(24.0, radius, edge, edge)
    bay_w = lerp(3.0, 2.6, d)
    flank = HURDLE_FLANKS
    if ending == "A":
        c.run((2.0, 4.0, 3.0, 5.0, 2.5, 3.5)[j_end % 6], edge, edge)
        bay_with(c, flank[j_end % 4], (4.0, 2.5, 5.5, 3.0, 6.5, 4.5)[j_end % 6], width=bay_w)
    elif ending == "G":
        c.cone_gate(lerp(4.2, 3.2, d), depth=1.0, blink=j_end % 2 == 1)
        bay_with(c, flank[(j_end + 1) % 4], (1.5, 3.0, 2.0, 4.0, 2.5)[j_end % 5], width=bay_w)
    elif ending == "N":
        c.run((2.0, 3.5, 2.5, 4.5, 3.0, 5.0, 4.0)[j_end % 7], edge, edge)
        c.bend(off_grid_turn(c, j_end), lerp(7.5, 6.0, d), edge, edge)
        bay_with(c, flank[(j_end + 2) % 4], 2.5, width=bay_w)
    elif ending == "B":
        c.boom_gate(opening=lerp(4.6, 3.6, d), stop=j_end % 2 == 1, style="cones")
        bay_with(c, flank[(j_end + 3) % 4], (2.0, 3.5, 2.5, 4.5, 3.0)[j_end % 5], width=bay_w)
    else:
        side = 1 if j_end % 2 == 0 else -1
        reverse_into(c, side, flank[(j_end // 2) % 4], lerp(6.0, 5.2, d), (10.0, 11.1, 12.2)[j_end % 3], edge,
                     width=bay_w)
    return c


# Challenge: the container port. Each level is planned by its place in the
# mode: its title and its ending (A a bay ahead on the quay, R a reverse into
# a side bay, G the dock's boom gate before the bay, L the lift up to a deck
# of containers, C a bay between containers a crane sets down, P a parallel
# park between cars, tighter level by level, W backwards to the end of the
# row). Its opening is its own: a forward or reverse start, the run-up's
# length and the first piece by the level's place.
CHALLENGE_PLAN = [
    ("Quay side", "A"), ("Dock gate", "G"), ("Stacks", "C"), ("Lift off", "L"), ("Back to the boxes", "W"),
    ("Container row", "R"), ("Top deck", "L"), ("Crane lane", "C"), ("Parallel at the quay", "P"),
    ("Reverse the row", "R"), ("Long reverse", "W"), ("Upper berth", "L"), ("Between the boxes", "C"),
    ("Tight quay", "P"), ("Container maze", "R"), ("The lift", "L"), ("Backwards home", "W"), ("Box canyon", "G"),
    ("Harbour squeeze", "P"), ("Night shift", "C"), ("The long way back", "W"), ("Reverse out", "R"),
    ("High deck", "L"), ("Dock master", "P"), ("Last berth", "P"),
]
PORT_RUNS = [7.0, 5.0, 9.0, 6.0, 8.0]
PORT_FIRST = ["quay", "bendL", "chicane", "bendR", "crane"]
REVERSE_STARTS = ("Back to the boxes", "Backwards home", "Reverse out", "Container maze", "Last berth")


def port_piece(c, kind, d, rng):
    radius = lerp(8.0, 6.5, d)
    if kind in ("bendL", "bendR"):
        c.bend(-90 if kind == "bendL" else 90, radius, "barriers", "barriers")
        c.run(6.5, "containers", "containers")
    elif kind == "chicane":
        c.chicane(side_choice(rng) * lerp(2.0, 2.8, d), lerp(12.0, 10.0, d), "barriers")
        c.run(6.5, "containers", "containers")
    elif kind == "crane":
        crane_run(c, 13.0)
    elif kind == "quay":
        c.run(9.5, "containers", "barriers", coins=1)
    elif kind == "junction":
        junction(c, rng)
    else:
        c.run(9.5, "containers", "containers", coins=1)


def challenge(n, d, rng, title):
    k = n - 76
    title, ending = CHALLENGE_PLAN[k]
    j = [p[1] for p in CHALLENGE_PLAN[:k]].count(ending)
    width = lerp(5.6, 4.6, d)
    c = Course(n, title, rng, width)
    c.speed = 3.2
    if title in REVERSE_STARTS:
        c.prop("barrier", (0, 3.4), rotation=90, size=[0.35, 1.0, width + 0.6])
        c.h = 180.0
        c.gear = "R"
        c.speed = 2.6
    else:
        c.prop("barrier", (0, -3.2), rotation=90, size=[0.35, 1.0, width + 0.6])
    c.run(PORT_RUNS[(k // 5) % 5], "containers", "containers")
    first = PORT_FIRST[k % 5]
    if c.gear == "R" and first not in ("bendL", "bendR"):
        first = "bendR"  # backing out from the middle of the port, the way soon turns
    port_piece(c, first, d, rng)
    if ending in "ACGL" and d > 0.3 and c.gear == "D" and rng.random() < 0.95:
        # the later bays ahead mostly come after a junction and back: two
        # gear changes on the way (a course with no room for it has none)
        port_piece(c, "junction", d, rng)
    else:
        for i in range(1 + (d > 0.55 and k % 2 == 1)):
            port_piece(c, rng.choice(["bendL", "bendR", "run", "chicane", "junction"]) if i or k % 5 else "bendR", d, rng)
    if ending == "W":
        if c.gear != "R":
            junction(c, rng)
        c.run((3.0, 4.5, 2.0, 5.5)[j % 4], "barriers", "barriers")  # the end of the row is fenced
        bay_with(c, ("carAndBox", "cars", "boxes", "mixedBoxes")[j % 4], (3.0, 2.0, 4.0, 2.5)[j % 4], speed=2.2)
        return c
    if c.gear == "R":
        junction(c, rng)
    c.make_room(32.0, lerp(8.0, 6.5, d), "barriers", "barriers")
    if ending == "A":
        c.run(4.0, "containers", "containers")
        bay_with(c, PORT_FLANKS[j % 4], 4.0)
    elif ending == "G":
        c.boom_gate(opening=lerp(4.6, 3.8, d), stop=True, style="barriers")
        bay_with(c, PORT_FLANKS[(j + 1) % 4], (2.5, 4.0)[j % 2], width=lerp(3.0, 2.7, d))
    elif ending == "L":
        c.run((2.0, 3.5, 5.0, 2.5, 4.0, 3.0)[j % 6], "containers", "containers")
        c.lift_deck(deck_length=(14.0, 12.0, 16.0, 13.0, 15.0, 14.5)[j % 6],
                    bay_margin=(2.0, 2.0, 1.5, 1.5, 3.0, 2.5)[j % 6],
                    neighbours=HURDLE_FLANKS[(j + j // 4) % 4])
    elif ending == "C":
        c.run((4.0, 6.5, 5.0, 3.0)[j % 4], "containers", "containers")
        crane_bay(c, j, d, (3.5, 2.0, 4.5, 3.0)[j % 4], width=lerp(3.0, 2.7, d))
    elif ending == "P":
        # the first two in one go, the later ones in gaps that ask for a back-and-forth
        if j < 2:
            c.parallel(1 if j % 2 == 0 else -1, length=7.0, style="containers", radius=lerp(6.0, 4.8, d))
        else:
            tight_parallel(c, 1 if j % 2 == 0 else -1, (6.2, 5.8, 5.6)[min(j - 2, 2)])
    else:
        reverse_into(c, 1 if j % 2 == 0 else -1, PORT_FLANKS[j % 4], lerp(5.8, 5.0, d), (10.0, 11.2, 12.4)[j % 3],
                     "containers", width=lerp(3.0, 2.7, d))
    return c


def junction(c, rng):
    """A T-junction: stop, change gear and carry on the other way round the corner."""
    junction_to(c, side_choice(rng))


def make(n, tries=64):
    errors = []
    for variant in range(tries):
        try:
            c = build(n, variant)
            result = check(c)
            return c, result, variant
        except LevelError as e:
            errors.append(str(e))
    raise LevelError("level %d: no variant passes the checks; the last faults:\n  %s" % (n, "\n  ".join(errors[-5:])))


# --- writing ---------------------------------------------------------------

def dumps(data):
    """JSON in the layout of the hand-made files: one prop and one point a line."""
    def one(v):
        return json.dumps(v, separators=(", ", ": "))
    lines = ["{"]
    lines.append('  "number": %d,' % data["number"])
    lines.append('  "title": %s,' % json.dumps(data["title"]))
    lines.append('  "placement": %s,' % one(data["placement"]))
    lines.append('  "props": [')
    lines.append(",\n".join("    " + one(p) for p in data["props"]))
    lines.append("  ],")
    lines.append('  "bay": %s,' % one(data["bay"]))
    lines.append('  "drivingLine": [')
    lines.append(",\n".join("    " + one(p) for p in data["drivingLine"]))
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
        text = dumps(c.data())
        path = os.path.join(args.out, "%03d.json" % n)
        old = open(path).read() if os.path.exists(path) else None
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
