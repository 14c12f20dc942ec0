"""The checks a course passes before it is written: line clearance, play area, and a model of the autopilot driving it."""

import math

from .rules import (
    BODY_CLEARANCE, CLOSURE_REACH, LONGEST_CAR, HATCH, HOLD, LINE_CLEARANCE, PARKING_REACH, PLAY_CENTRE, PLAY_RADIUS, REACH, LevelError,
    mode_of,
)
from .geometry import Box, add, dist, fwd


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


def bay_box(bay):
    size = bay.get("size", [3.0, 5.5])
    return Box((bay["position"][0], bay["position"][2]), size[0] / 2.0, size[1] / 2.0, bay["rotation"], "bay")


def check_closure(course, solids):
    """A solid across the bay's far end, where a car driven in comes to rest
    against it, stands inside the end line: the car resting there is within
    the lines, not across them. Nothing stands so far in that the longest
    car cannot fit."""
    bay = bay_box(course.bay)
    for box, _y, _h in solids:
        local = [bay.local(q) for q in box.corners()]
        xs, zs = [q[0] for q in local], [q[1] for q in local]
        if max(xs) <= -bay.hw + 0.05 or min(xs) >= bay.hw - 0.05 or max(zs) <= bay.hl:
            continue  # beside the bay, or wholly before its far end
        near = min(zs) - bay.hl  # past the end line (+) or inside it (-)
        if 0.0 < near <= CLOSURE_REACH:
            raise LevelError("level %d: %s closes the bay %.2f m past its end line: a car resting against it stands "
                             "across the line" % (course.number, box.what, near))
        if near <= 0.0 and 2.0 * bay.hl + near < LONGEST_CAR:
            raise LevelError("level %d: %s stands %.2f m inside the bay's end line: the longest car does not fit"
                             % (course.number, box.what, -near))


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
    check_closure(course, solids)
    t, closest, what = simulate(course, solids)
    if closest < BODY_CLEARANCE:
        raise LevelError("level %d: the model car comes %.2f m from %s" % (course.number, closest, what))
    return t, closest, what
