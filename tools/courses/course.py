"""A course: props and driving line laid piece by piece from the start."""

import math

from .rules import (
    CLOSURE_INSET, CONE, CONTAINER, END_POINT_INSET, KERB_STONE, LAMP, LINE_CLEARANCE, PARKED, PLAY_CENTRE, PLAY_RADIUS,
    LevelError, mode_of,
)
from .geometry import (
    Box, add, along_of, arc_path, dist, frange, fwd, path_at, path_length, r2, resample, right,
    straight_path,
)
from .port_and_hurdles import side_props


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
        self.traffic = []     # vehicles across the lane (courses/traffic.py)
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
        self.prop("barrier", add(bay_c, fwd(h), length / 2.0 - CLOSURE_INSET + 0.2), rotation=h, size=[width + 1.6, 1.0, 0.4])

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
        self.point(add(c, fwd(h), length / 2.0 - END_POINT_INSET), speed or min(self.speed, 3.0))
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
        # the car behind closes the bay's far end (the bay faces back along the lane)
        for a0, direction in ((bay_along - length / 2.0 + CLOSURE_INSET, -1), (front_rear, 1)):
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
        self.point(add(bc, fwd(h), length / 2.0 - END_POINT_INSET), speed)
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
            self.prop("barrier", add(c, fwd(self.h), bl / 2.0 - CLOSURE_INSET + 0.2), rotation=self.h, size=[4.6, 1.0, 0.4], y=top)
        else:
            side_props(self, neighbours, y=top)  # the Cone hurdles and Challenge pieces' own
        self.point(add(c, fwd(self.h), bl / 2.0 - END_POINT_INSET), 2.2)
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
            **({"traffic": self.traffic} if self.traffic else {}),
        }
