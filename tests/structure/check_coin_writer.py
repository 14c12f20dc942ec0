#!/usr/bin/env python3
"""Fails when anything in src/ but the record's coin functions
(src/game/record/Coins.cpp) writes the stored coin balance, "Coins".

Usage: check_coin_writer.py SRC_DIR, or --self-test.
"""

import os
import re
import sys

from fixture_tree import fixture_tree

WRITER = "game/record/Coins.cpp"
# writeInt(keys::Coins, ...), writeInt("Coins", ...), store.writeInt(game::keys::Coins, ...)
WRITE = re.compile(r'writeInt\s*\(\s*(?:[\w:]*keys::Coins\b|"Coins")')


def writers(src):
    out = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            if rel == WRITER:
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if WRITE.search(line):
                        out.append(f"src/{rel}:{number}: writes \"Coins\" itself; "
                                   f"change the balance through {WRITER}'s functions")
    return out


def self_test():
    cases = [
        ({"game/record/Coins.cpp": "store.writeInt(keys::Coins, balance);\n"}, 0),
        ({"game/menu/MainManagerRate.cpp": "    writeInt(keys::Coins, currentCoins);\n"}, 1),
        ({"content/Cheat.cpp": 'store.writeInt("Coins", 5);\nstore.writeInt(game::keys::Coins, 6);\n'}, 2),
        ({"game/menu/MainManager.cpp": "currentCoins = readInt(keys::Coins);\nwriteInt(keys::CoinsSeen, 1);\n"}, 0),
    ]
    failed = 0
    for files, expected in cases:
        with fixture_tree(files) as src:
            found = writers(src)
        if len(found) != expected:
            failed += 1
            print(f"self-test {sorted(files)}: expected {expected} writer(s), found {found}")
    print(f"{len(cases) - failed} of {len(cases)} self-test cases passed")
    return 1 if failed else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print("usage: check_coin_writer.py SRC_DIR | --self-test", file=sys.stderr)
        return 2
    found = writers(sys.argv[1])
    for line in found:
        print(line)
    if found:
        return 1
    print(f"the coin balance has one writer: {WRITER}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
