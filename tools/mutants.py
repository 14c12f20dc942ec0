#!/usr/bin/env python3
"""Mutated copies of the shipped files, played by the real program.

For each file type (level, car tuning, car catalog, settings) and each
mutation kind, makes mutants of shipped files at seeded random places, starts
`baypark --headless` on a copy of the assets holding one mutant
(BAYPARK_ASSET_DIR) until its menu is up, and sorts the outcome:

  crash      the program died (a signal, an abort, an unexpected exit code)
  hang       it did not reach its menu within the time limit
  no menu    it ended without its menu (a blank screen for a player)
  notice     the mutant was refused and the notice board names its file
  accepted   no notice: the game used the mutant

A mutant of a kind that can only be wrong (a number out of every range, null,
a broken structure, an unknown key) that is accepted is a silent acceptance.
Kinds marked "may pass" can leave a valid file (a sign flipped, a byte
dropped, a TOML file cut at a line end).

usage: tools/mutants.py BAYPARK [--per-kind N] [--jobs N] [--work DIR] [--seed S]
Prints a table by file type and kind; exits 1 on any crash, hang, missing
menu or silent acceptance.
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")


# --- finding places in a JSON text -------------------------------------------------------

def json_tokens(text):
    """(start, end, kind, is_key) of every scalar of a JSON text."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            k = j + 1
            while k < n and text[k] in " \t\r\n":
                k += 1
            out.append((i, j + 1, "string", k < n and text[k] == ":"))
            i = j + 1
        elif c in "-0123456789":
            j = i + 1
            while j < n and text[j] in "0123456789.eE+-":
                j += 1
            out.append((i, j, "number", False))
            i = j
        elif text.startswith(("true", "false", "null"), i):
            j = i + (4 if text[i] != "f" else 5)
            out.append((i, j, "literal", False))
            i = j
        else:
            i += 1
    return out


def values(text, kind=None):
    return [t for t in json_tokens(text) if not t[3] and (kind is None or t[2] == kind)]


def splice(text, start, end, new):
    return text[:start] + new + text[end:]


def replace_number(new):
    def mutate(text, rng):
        spots = values(text, "number")
        if not spots:
            return None
        s, e, _, _ = rng.choice(spots)
        return splice(text, s, e, new)
    return mutate


def json_null(text, rng):
    s, e, _, _ = rng.choice(values(text))
    return splice(text, s, e, "null")


def json_deep(text, rng):
    s, e, _, _ = rng.choice(values(text))
    return splice(text, s, e, "[" * 100000 + "]" * 100000)


def json_type_change(text, rng):
    spots = values(text, "string")
    if not spots:
        return None
    s, e, _, _ = rng.choice(spots)
    return splice(text, s, e, "17")


def json_invalid_utf8(text, rng):
    spots = values(text, "string")
    if not spots:
        return None
    s, e, _, _ = rng.choice(spots)
    return splice(text, s + 1, s + 1, "\udcff\udcfe")  # written as the bytes ff fe


def json_unknown_key(text, rng):
    opens = [i for i, c in enumerate(text) if c == "{"]
    i = rng.choice(opens)
    return splice(text, i + 1, i + 1, '"surprise": 1, ')


def json_truncate(text, rng):
    last = text.rstrip().rfind("}")
    return text[: rng.randrange(1, max(2, last))]


def json_nan(text, rng):
    return replace_number("NaN")(text, rng)


def json_sign_flip(text, rng):
    spots = values(text, "number")
    if not spots:
        return None
    s, e, _, _ = rng.choice(spots)
    v = text[s:e]
    return splice(text, s, e, v[1:] if v.startswith("-") else "-" + v)


JSON_KINDS = [
    # name, mutate, must be refused
    ("number 1e400 (beyond a double)", replace_number("1e400"), True),
    ("number 1e308", replace_number("1e308"), True),
    ("number -1e308", replace_number("-1e308"), True),
    ("number 1e15", replace_number("1e15"), True),
    ("number 2^31", replace_number("2147483648"), True),
    ("number 2^63", replace_number("9223372036854775808"), True),
    ("number NaN (not JSON)", json_nan, True),
    ("value -> null", json_null, True),
    ("value -> 100000 nested lists", json_deep, True),
    ("text -> number", json_type_change, True),
    ("invalid UTF-8 in a text", json_invalid_utf8, True),
    ("unknown key", json_unknown_key, True),
    ("file cut short", json_truncate, True),
    ("sign flipped (may pass)", json_sign_flip, False),
]


# --- TOML ---------------------------------------------------------------------------------

def toml_lines(text, pred):
    return [i for i, l in enumerate(text.split("\n")) if pred(l.strip())]


def toml_set_value(new, which):
    """Replaces the value of a random `key = value` line whose value passes `which`."""
    def mutate(text, rng):
        lines = text.split("\n")
        spots = [i for i, l in enumerate(lines)
                 if "=" in l and not l.lstrip().startswith("#") and which(l.split("=", 1)[1].strip())]
        if not spots:
            return None
        i = rng.choice(spots)
        key = lines[i].split("=", 1)[0]
        lines[i] = key + "= " + new
        return "\n".join(lines)
    return mutate


def is_number(v):
    try:
        float(v)
        return True
    except ValueError:
        return False


def is_text(v):
    return v.startswith('"')


def is_flag(v):
    return v in ("true", "false")


def toml_unknown_key(text, rng):
    lines = text.split("\n")
    tables = [i for i, l in enumerate(lines) if l.startswith("[")]
    i = rng.choice(tables)
    lines.insert(i + 1, "surprise = 1")
    return "\n".join(lines)


def toml_duplicate_key(text, rng):
    lines = text.split("\n")
    spots = [i for i, l in enumerate(lines) if "=" in l and not l.lstrip().startswith("#")]
    i = rng.choice(spots)
    lines.insert(i + 1, lines[i])
    return "\n".join(lines)


def toml_truncate(text, rng):
    return text[: rng.randrange(1, len(text) - 1)]


def toml_invalid_utf8(text, rng):
    lines = text.split("\n")
    spots = [i for i, l in enumerate(lines) if '"' in l and not l.lstrip().startswith("#")]
    i = rng.choice(spots)
    lines[i] = lines[i].replace('"', '"\udcff\udcfe', 1)
    return "\n".join(lines)


def toml_deep(text, rng):
    return toml_set_value("[" * 20000 + "]" * 20000, lambda v: True)(text, rng)


TOML_KINDS = [
    ("number -> inf", toml_set_value("inf", is_number), True),
    ("number -> nan", toml_set_value("nan", is_number), True),
    ("number -> -inf", toml_set_value("-inf", is_number), True),
    ("number -> 1e308", toml_set_value("1e308", is_number), True),
    ("number -> -5", toml_set_value("-5.0", is_number), True),
    ("integer 2^63 (beyond 64 bits)", toml_set_value("9223372036854775808", lambda v: True), True),
    ("text -> number", toml_set_value("17", is_text), True),
    ("flag -> text", toml_set_value('"yes"', is_flag), True),
    ("address -> http://", toml_set_value('"http://games.example/x"', lambda v: v.startswith('"https://')), True),
    ("unknown key", toml_unknown_key, True),
    ("duplicate key", toml_duplicate_key, True),
    ("invalid UTF-8 in a text", toml_invalid_utf8, True),
    ("value -> 20000 nested arrays", toml_deep, True),
]


# --- running ------------------------------------------------------------------------------

FILE_TYPES = [
    # name, files (relative to assets), kinds
    ("level", ["levels/001.json", "levels/003.json", "levels/021.json", "levels/050.json", "levels/100.json"], JSON_KINDS),
    ("car tuning", ["cars/hatch.json", "cars/sedan.json", "cars/van.json"], JSON_KINDS),
    ("car catalog", ["cars/catalog.json"], JSON_KINDS),
    ("settings", ["settings.toml"], TOML_KINDS),
]

SCRIPT = "wait-until-scene 1 6\nwait 0.2\ndump {dump}\n"


def make_assets(work, relative, text):
    """A copy of the assets with one file replaced: links for everything else."""
    root = tempfile.mkdtemp(prefix="mutant-", dir=work)
    assets = os.path.join(root, "assets")
    os.mkdir(assets)
    for entry in os.listdir(ASSETS):
        src = os.path.join(ASSETS, entry)
        if os.path.isdir(src) and os.path.dirname(relative) == entry:
            os.mkdir(os.path.join(assets, entry))
            for f in os.listdir(src):
                if f != os.path.basename(relative):
                    os.symlink(os.path.join(src, f), os.path.join(assets, entry, f))
        elif entry != relative:
            os.symlink(src, os.path.join(assets, entry))
    with open(os.path.join(assets, relative), "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write(text)
    return root, assets


def run_one(baypark, work, relative, text, timeout):
    root, assets = make_assets(work, relative, text)
    try:
        dump = os.path.join(root, "dump.json")
        script = os.path.join(root, "menu.scn")
        with open(script, "w") as f:
            f.write(SCRIPT.format(dump=dump))
        env = dict(os.environ, BAYPARK_ASSET_DIR=assets, BAYPARK_SETTINGS=os.path.join(root, "none.toml"))
        try:
            run = subprocess.run([baypark, "--headless", "--offline", "--save", os.path.join(root, "save"),
                                  "--scenario", script], env=env, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            return "hang", ""
        err = run.stderr.decode("utf-8", "replace")
        if run.returncode < 0 or run.returncode not in (0, 1, 2) or "terminate called" in err or "runtime error" in err:
            return "crash", err[-2000:]
        try:
            with open(dump, encoding="utf-8") as f:
                state = json.load(f)
        except (OSError, ValueError) as e:
            return "no menu", f"{e}: {err[-1000:]}"
        if state.get("scene") != 1:
            return "no menu", f"scene {state.get('scene')}"
        name = os.path.basename(relative)
        if any(name in n for n in state.get("notices", [])):
            return "notice", ""
        return "accepted", ""
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("baypark")
    ap.add_argument("--per-kind", type=int, default=12, help="mutants per file type and kind")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--work", default=None)
    ap.add_argument("--seed", type=int, default=14)
    ap.add_argument("--timeout", type=float, default=60)
    args = ap.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="baypark-mutants-")
    os.makedirs(work, exist_ok=True)
    rng = random.Random(args.seed)

    jobs = []  # (type, kind, must refuse, file, text)
    for type_name, files, kinds in FILE_TYPES:
        for kind_name, mutate, must in kinds:
            made = 0
            for attempt in range(args.per_kind * 5):
                if made == args.per_kind:
                    break
                relative = files[made % len(files)]
                with open(os.path.join(ASSETS, relative), encoding="utf-8") as f:
                    original = f.read()
                text = mutate(original, rng)
                if text is None or text == original:
                    continue
                jobs.append((type_name, kind_name, must, relative, text))
                made += 1

    results = {}
    problems = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(run_one, args.baypark, work, j[3], j[4], args.timeout): j for j in jobs}
        for fut in concurrent.futures.as_completed(futures):
            type_name, kind_name, must, relative, text = futures[fut]
            outcome, detail = fut.result()
            row = results.setdefault((type_name, kind_name), {"mutants": 0, "crash": 0, "hang": 0, "no menu": 0,
                                                              "notice": 0, "accepted": 0, "silent": 0, "must": must})
            row["mutants"] += 1
            row[outcome] += 1
            if outcome == "accepted" and must:
                row["silent"] += 1
            if outcome in ("crash", "hang", "no menu") or (outcome == "accepted" and must):
                problems.append(f"{type_name} / {kind_name} / {relative}: {outcome} {detail[:300]}")

    print("| file | mutation | mutants | crashes | hangs | no menu | refused with a notice | accepted | silent acceptances |")
    print("|---|---|---|---|---|---|---|---|---|")
    totals = dict.fromkeys(["mutants", "crash", "hang", "no menu", "notice", "accepted", "silent"], 0)
    for type_name, _, kinds in FILE_TYPES:
        for kind_name, _, _ in kinds:
            r = results.get((type_name, kind_name))
            if not r:
                continue
            for k in totals:
                totals[k] += r[k]
            print(f"| {type_name} | {kind_name} | {r['mutants']} | {r['crash']} | {r['hang']} | {r['no menu']} | "
                  f"{r['notice']} | {r['accepted']} | {r['silent'] if r['must'] else '-'} |")
    print(f"| all | {len(JSON_KINDS)} JSON and {len(TOML_KINDS)} TOML kinds | {totals['mutants']} | {totals['crash']} | "
          f"{totals['hang']} | {totals['no menu']} | {totals['notice']} | {totals['accepted']} | {totals['silent']} |")
    for p in problems:
        print("PROBLEM:", p, file=sys.stderr)
    shutil.rmtree(work, ignore_errors=True) if not args.work else None
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
