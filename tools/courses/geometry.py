"""Small plane geometry (headings, boxes) and driving-line paths."""

import math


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
