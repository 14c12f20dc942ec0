#!/usr/bin/env python3
"""The daily reward over days of play, one run of the game a day on one
save (the real SQLite file), each with the day set by --clock: a week pays
the streak, a missed day starts it again, a clock set back pays nothing, and
a clock far ahead pays once and then gives way to today's date without
ending the streak. Every card is collected by a tap on its button.

usage: daily_reward.py BAYPARK SAVE_DIR"""

import os
import shutil
import subprocess
import sys
import tempfile

COLLECT = """wait-until-scene 1 4
wait 0.5
expect-shown DailyCard
expect-text DailyCard/Card/Day "DAY {day}"
expect-text DailyCard/Card/Amount "+{coins}"
{marks}
tap DailyCard/Card/Collect
expect-hidden DailyCard
expect-key Coins {balance}
expect-text CoinBar/CoinsText "{balance}"
tap MainMenu/Play
"""

NOTHING = """wait-until-scene 1 4
wait 0.5
expect-hidden DailyCard
expect-key Coins {balance}
tap MainMenu/Play
"""


def main():
    baypark, save = sys.argv[1], sys.argv[2]
    shutil.rmtree(save, ignore_errors=True)
    work = tempfile.mkdtemp(prefix="daily-")
    balance = 0
    failures = 0

    def run(date, text, what):
        nonlocal failures
        path = os.path.join(work, date + ".scn")
        with open(path, "w") as f:
            f.write("flags --offline\n" + text)
        r = subprocess.run([baypark, "--headless", "--save", save, "--scenario", path, "--clock", date],
                           capture_output=True, text=True)
        if r.returncode != 0:
            failures += 1
            print(f"{date} ({what}): failed\n{r.stdout}{r.stderr}", file=sys.stderr)
        else:
            print(f"{date}: {what}")

    def paid(date, day, coins):
        nonlocal balance
        balance += coins
        marks = "\n".join(
            [f"expect-shown DailyCard/Card/Day{i}/Done" for i in range(1, min(day, 7))] +
            [f"expect-shown DailyCard/Card/Day{min(day, 7)}/Today"] +
            [f"expect-hidden DailyCard/Card/Day{i}/Done" for i in range(min(day, 7), 8)])
        run(date, COLLECT.format(day=day, coins=coins, balance=balance, marks=marks), f"day {day} pays {coins}")

    def unpaid(date, what):
        run(date, NOTHING.format(balance=balance), what)

    # A date that does not exist is a broken start, never a day of its own.
    for bad in ("2027-02-30", "tomorrow"):
        r = subprocess.run([baypark, "--headless", "--clock", bad, "--frames", "1"], capture_output=True, text=True)
        if r.returncode != 2 or "--clock takes a date" not in r.stderr:
            failures += 1
            print(f"--clock {bad}: exit {r.returncode}, {r.stderr.strip()}", file=sys.stderr)
    # The first day a record meets the reward starts the count.
    unpaid("2027-03-01", "the first day starts the count")
    unpaid("2027-03-01", "the same day again")
    for day, coins in enumerate([50, 75, 100, 125, 150, 200, 300], start=1):
        paid(f"2027-03-{day + 1:02d}", day, coins)
    unpaid("2027-03-08", "the seventh day again")
    paid("2027-03-09", 8, 300)  # beyond the week the streak holds the top reward
    # 03-10 missed: the streak starts again.
    paid("2027-03-11", 1, 50)
    # The clock set back a day, then to the day paid: nothing twice.
    unpaid("2027-03-10", "a clock set back a day")
    unpaid("2027-03-11", "the day paid, again after the set-back")
    paid("2027-03-12", 2, 75)
    # A clock far ahead pays once (a new streak: days were missed) ...
    paid("2031-06-01", 1, 50)
    # ... then the real date again: taken as paid, and the streak goes on
    # from there, without waiting for 2031.
    unpaid("2027-03-13", "the real date after a clock far ahead")
    unpaid("2027-03-13", "the same day again")
    paid("2027-03-14", 2, 75)
    shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
