"""The levels: one plan per mode, a level laid from its plan entry, and the variants tried until one passes the checks."""

import random

from .rules import FIRST, KERB_STONE, MODES, LevelError, mode_of
from .geometry import frange
from .course import Course
from .checks import check
from .traffic import add_traffic
from .port_and_hurdles import (
    HURDLE_FLANKS, PORT_FLANKS, bay_with, crane_bay, crane_run, junction_to, off_grid_turn, reverse_into,
    tight_parallel,
)
from .lot_and_plaza import (
    PlazaCourse, angled_bay, lamp_flank, leaving_car, open_run, reverse_angled_bay, turn_for_room,
)


# --- the levels ------------------------------------------------------------

def lerp(a, b, t):
    return a + (b - a) * t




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
            add_traffic(c)
            result = check(c)
            return c, result, variant
        except LevelError as e:
            errors.append(str(e))
    raise LevelError("level %d: no variant passes the checks; the last faults:\n  %s" % (n, "\n  ".join(errors[-5:])))
