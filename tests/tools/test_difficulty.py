#!/usr/bin/env python3
"""What tools/difficulty.py reads off a level file: turns, radii, gears, bay kinds, spikes."""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import difficulty  # noqa: E402


def arc(start, h, angle, radius, step=2.0):
    """Points along a circular arc from `start` heading `h` (degrees from +Z), turning `angle` (+ right)."""
    out, (x, z) = [], start
    n = max(1, int(abs(math.radians(angle)) * radius / step))
    for _ in range(n):
        h += angle / n
        s = math.radians(angle / n) * radius
        x += abs(s) * math.sin(math.radians(h))
        z += abs(s) * math.cos(math.radians(h))
        out.append([round(x, 3), round(z, 3)])
    return out, h, (x, z)


def level(points, gears=None, bay=None, props=()):
    gears = gears or ["D"] * len(points)
    return {"number": 1, "props": list(props), "bay": bay or {"position": [0, 0, 30], "rotation": 0},
            "drivingLine": [{"at": p, "gear": g} for p, g in zip(points, gears)]}


class LineMeasures(unittest.TestCase):
    def test_turns_and_radii(self):
        straight = [[0, 10], [0, 20], [0, 30]]
        right90, h, end = arc((0, 10), 0, 90, 10)
        s1, h1, e1 = arc((0, 10), 0, 60, 12)
        s2, _, _ = arc(e1, h1, -60, 8)
        jitter = [[0.05 * (i % 2), 5 * i] for i in range(1, 8)]  # wobbles under the turn threshold
        cases = [
            ("straight", straight, 0, None),
            ("quarter turn of 10 m", [[0, 10]] + right90 + [[end[0] + 10, end[1]]], 1, 10.0),
            ("S-bend: two turns, the tighter 8 m", [[0, 10]] + s1 + s2, 2, 8.0),
            ("jitter is no turn", jitter, 0, None),
        ]
        for name, pts, turns, radius in cases:
            with self.subTest(name):
                total, n, tightest, _, _, _ = difficulty.line_measures(level(pts))
                self.assertEqual(n, turns)
                if radius is None:
                    self.assertIsNone(tightest)
                else:
                    self.assertAlmostEqual(tightest, radius, delta=radius * 0.2)

    def test_backing_straight_in_is_no_turn(self):
        # Forward, stop, back along the same way: the car's own heading never changes.
        _, turns, _, changes, stretches, reverse_m = difficulty.line_measures(
            level([[0, 10], [0, 20], [0, 12], [0, 4]], ["D", "D", "R", "R"]))
        self.assertEqual((turns, changes, stretches), (0, 1, 1))
        self.assertAlmostEqual(reverse_m, 16.0)

    def test_gear_changes_and_reverse_stretches(self):
        _, _, _, changes, stretches, _ = difficulty.line_measures(
            level([[0, 5], [0, 2], [0, 8], [0, 4], [0, 9]], ["R", "R", "D", "R", "D"]))
        self.assertEqual((changes, stretches), (4, 2))


class BayKinds(unittest.TestCase):
    def test_kinds(self):
        lift = {"kind": "trigger", "position": [0, 0, 20], "tag": "ContainerUp"}
        short_gap = {"position": [0, 0, 30], "rotation": 0, "size": [2.6, 5.8]}

        def car(x, z):
            return {"kind": "parkedCar", "position": [x, 0, z], "rotation": 0}

        cases = [
            ("ahead", level([[0, 30]]), "ahead"),
            ("backed in", level([[0, 30]], ["R"]), "reverse"),
            ("at 45 degrees to the lot", level([[0, 30]], bay={"position": [0, 0, 30], "rotation": 135}), "angled"),
            ("a long bay", level([[0, 30]], ["R"], bay={"position": [0, 0, 30], "rotation": 90, "size": [2.6, 9]}),
             "parallel"),
            ("a short gap between cars nose to tail", level([[0, 30]], bay=short_gap, props=[car(0, 36), car(0, 23.6)]),
             "parallel"),
            ("a car in line only behind", level([[0, 30]], bay=short_gap, props=[car(0, 23.6)]), "ahead"),
            ("cars beside the bay", level([[0, 30]], bay=short_gap, props=[car(-2.6, 30), car(2.6, 30)]), "ahead"),
            ("cars further along the row", level([[0, 30]], bay=short_gap, props=[car(0, 40), car(0, 20)]), "ahead"),
            ("on a lift", level([[0, 30]], props=[lift]), "lift"),
            ("on a deck", level([[0, 30]], bay={"position": [0, 1.4, 30], "rotation": 0}), "lift"),
        ]
        for name, lvl, kind in cases:
            with self.subTest(name):
                self.assertEqual(difficulty.bay_kind(lvl), kind)


class OpeningsAndEndings(unittest.TestCase):
    @staticmethod
    def cones(points, bay=None, gears=None):
        return level([[0, 30]], gears, bay, [{"kind": "cone", "position": [x, 0, z]} for x, z in points])

    def test_alike_and_different(self):
        lane = [(-3, z) for z in range(0, 15, 3)] + [(3, z) for z in range(0, 15, 3)]
        turned = {"position": [20, 0, 10], "rotation": 90}
        around_bay = [(20 - 2, 10 - 2.2), (20 - 2, 10 + 2.2), (20 + 2, 10 - 2.2), (20 + 2, 10 + 2.2)]
        cases = [
            ("the same lane", difficulty.opening_of, self.cones(lane), self.cones(lane), True),
            ("a far prop changes no opening", difficulty.opening_of, self.cones(lane), self.cones(lane + [(0, 40)]), True),
            ("a lane twice as wide", difficulty.opening_of, self.cones(lane), self.cones([(2 * x, z) for x, z in lane]),
             False),
            ("the same bay turned: seen from the bay it is alike", difficulty.ending_of,
             self.cones([(x - 20 + 5, z - 10 + 30) for x, z in around_bay], {"position": [5, 0, 30], "rotation": 0}),
             self.cones([(20 + (z - 10), 10 - (x - 20)) for x, z in around_bay], turned), True),
            ("the same cones, one bay backed into", difficulty.ending_of,
             self.cones(around_bay, turned), self.cones(around_bay, turned, ["R"]), False),
        ]
        for name, of, a, b, alike in cases:
            with self.subTest(name):
                sim = difficulty.similarity(of(a), of(b))
                self.assertEqual(sim >= difficulty.SHARED_SIMILARITY, alike, f"similarity {sim:.2f}")

    def test_pairs_are_found_within_a_mode_only(self):
        lane = [(-3, z) for z in range(0, 15, 3)]
        levels = {1: self.cones(lane), 2: self.cones(lane), 21: self.cones(lane)}
        openings = [(m, a, b) for m, part, a, b, _ in difficulty.shared_parts(levels) if part == "opening"]
        self.assertEqual(openings, [("Classic", 1, 2)])

    def test_mode_filter(self):
        lane = [(-3, z) for z in range(0, 15, 3)]
        levels = {1: self.cones(lane), 2: self.cones(lane), 21: self.cones(lane), 22: self.cones(lane)}
        for modes, want in ((None, ["Classic", "Modern"]), ({"Modern"}, ["Modern"]), ({"Challenge"}, [])):
            with self.subTest(modes=modes):
                found = [m for m, part, _, _, _ in difficulty.shared_parts(levels, modes) if part == "opening"]
                self.assertEqual(found, want)


class Curve(unittest.TestCase):
    def rows(self, mode, ds, first=1):
        return [{"number": str(first + i), "mode": mode, "difficulty": str(d)} for i, d in enumerate(ds)]

    def test_spikes(self):
        m = difficulty.CURVE_MARGIN
        cases = [
            ("rising", [1, 2, 3, 4, 5, 6, 7], []),
            ("a dip is fine", [1, 2, 5, 3, 4, 5, 6], []),
            ("a spike over the next five", [1, 2, 8, 2, 2, 2, 2, 2, 9], ["3"]),
            ("just within the margin", [1, 2 + m, 2, 2, 2, 2, 2], []),
            ("the last before an easy finale", [1, 2, 9, 3], ["3"]),
        ]
        for name, ds, spikes in cases:
            with self.subTest(name):
                faults = difficulty.curve_faults(self.rows("Classic", ds))
                self.assertEqual([f.split()[1] for f in faults], spikes)

    def test_modes_are_separate(self):
        # The end of one mode is not compared with the start of the next.
        rows = self.rows("Classic", [1, 2, 9], 1) + self.rows("Modern", [1, 2, 3], 21)
        self.assertEqual(difficulty.curve_faults(rows), [])

    def test_mode_filter(self):
        rows = self.rows("Classic", [1, 9, 2], 1) + self.rows("Modern", [1, 9, 3], 21)
        cases = [(None, ["2", "22"]), ({"Modern"}, ["22"]), ({"Classic", "Modern"}, ["2", "22"]), ({"Challenge"}, [])]
        for modes, spikes in cases:
            with self.subTest(modes=modes):
                self.assertEqual([f.split()[1] for f in difficulty.curve_faults(rows, modes)], spikes)


class GentleStart(unittest.TestCase):
    @staticmethod
    def rows(rates, first=1):
        return [{"number": str(first + i), "novice_rate": str(r)} for i, r in enumerate(rates)]

    def test_faults(self):
        cases = [
            ("all parked", [100] * 10, []),
            ("a gentle dip", [100, 100, 95, 85, 80, 100, 90, 80, 80, 85], []),
            ("exactly the floor and the largest drop", [100, 100, 100, 100, 100, 100, 100, 100, 100, 80], []),
            ("a wall at level 4", [100, 100, 100, 35, 90, 100, 100, 100, 100, 100], ["4", "4"]),
            ("under the floor without a steep drop", [100, 95, 90, 85, 80, 75, 80, 85, 90, 95], ["6"]),
            ("the eleventh level is no part of the start", [100] * 10 + [10], []),
        ]
        for name, rates, levels in cases:
            with self.subTest(name):
                faults = difficulty.gentle_faults(self.rows(rates))
                self.assertEqual([f.split()[1].rstrip(":") for f in faults], levels, faults)

    def test_drop_is_measured_from_the_level_before(self):
        # 100 then 74: under the floor, and 26 points down from level 4.
        steep = [100] * 10
        steep[4] = 74
        faults = difficulty.gentle_faults(self.rows(steep))
        self.assertEqual(len(faults), 2, faults)
        self.assertIn("25 points below level 4 (100%)", faults[1])
        # The way back up is no drop, and the level after the dip is measured from the dip.
        self.assertNotIn("level 6", " ".join(faults))


class NoviceMarks(unittest.TestCase):
    def test_marks_and_rate(self):
        runs = [{"parked": True, "failed": False, "hits": 0}, {"parked": True, "failed": False, "hits": 2},
                {"parked": False, "failed": True, "hits": 3}, {"parked": False, "failed": False, "hits": 1}]
        cols = difficulty.novice_columns(runs)
        self.assertEqual(cols["novice_runs"], "02xs")
        self.assertEqual(cols["novice_rate"], 50)
        self.assertEqual(cols["novice_hits"], 1.5)
        self.assertEqual(difficulty.novice_rate("0x1s0"), 60)


class Pars(unittest.TestCase):
    def test_par_is_the_autopilots_time_times_one_point_six_rounded_up(self):
        for seconds, par in ((7.5, 12), (12.5, 20), (3.8, 7), (0.1, 1), (10.0, 16)):
            self.assertEqual(difficulty.par_of(seconds), par, seconds)
        self.assertEqual(difficulty.par_of("8.2"), 14)  # as the table holds it

    def test_the_par_line_goes_after_the_title_and_replaces_an_old_one(self):
        text = '{\n  "number": 4,\n  "title": "Lane",\n  "props": []\n}\n'
        once = difficulty.with_par(text, 19)
        self.assertEqual(once, '{\n  "number": 4,\n  "title": "Lane",\n  "par": 19,\n  "props": []\n}\n')
        self.assertEqual(difficulty.with_par(once, 21).count('"par"'), 1)
        self.assertIn('"par": 21,', difficulty.with_par(once, 21))
        untitled = '{\n  "number": 4,\n  "props": []\n}\n'
        self.assertEqual(difficulty.with_par(untitled, 9), '{\n  "number": 4,\n  "par": 9,\n  "props": []\n}\n')

    def test_every_shipped_file_holds_the_par_of_its_table_row(self):
        rows, _ = difficulty.read_table()
        self.assertEqual(difficulty.par_faults(rows), [])


if __name__ == "__main__":
    unittest.main()
