"""What every course must respect: clearances, the play area, the modes, the props' footprints and the modelled car."""


# --- what a course must respect -------------------------------------------

LINE_CLEARANCE = 1.2    # line to any solid prop, metres (a 1.9 m car with 0.25 m to spare)
BODY_CLEARANCE = 0.12   # the modelled car's body to any solid prop
PARKING_REACH = (1.0, 2.6)  # content/cars/CarColliders.h: parkingReach
# Whatever closes a bay's far end (its barrier, the parked car of a parallel
# gap) stands this far inside the end line, so a car driven in until it
# rests against it stands within the lines; the line's last point keeps its
# clearance from it.
CLOSURE_INSET = 0.05
END_POINT_INSET = LINE_CLEARANCE + CLOSURE_INSET + 0.05
# A closure this far past the end line or nearer is one a car can rest
# against while still across the line.
CLOSURE_REACH = 1.0
LONGEST_CAR = 2 * PARKING_REACH[1]  # no car of the catalog is longer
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

def mode_of(n):
    for name, a, b in MODES:
        if a <= n <= b:
            return name, (n - a) / float(max(1, b - a))
    raise LevelError("level %d belongs to no mode" % n)
