"""Course pieces of the Cone hurdles training ground and the Challenge container port."""

from .rules import CLOSURE_INSET, END_POINT_INSET, HATCH, KERB_STONE, PARKED, LevelError
from .geometry import (
    Box, add, along_of, arc_path, dist, frange, fwd, path_at, path_length, r2, right, straight_path,
)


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
    c.prop("barrier", add(bc, fwd(h), length / 2.0 - CLOSURE_INSET + 0.2), rotation=h, size=[width + 1.6, 1.0, 0.4], y=y)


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
    # the car in front closes the bay: its far end line runs just under it
    near = bay_along - length / 2.0
    painted = front_rear + CLOSURE_INSET - near
    bc = at(near + painted / 2.0, shift)
    c.bay = {"position": [r2(bc[0]), 0.0, r2(bc[1])], "rotation": r2(m % 360), "size": [r2(width), r2(painted)]}
    c.point(add(bc, fwd(m), min(painted / 2.0 - END_POINT_INSET, 1.2)), 1.2)
    c.ended = True
