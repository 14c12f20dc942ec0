#!/usr/bin/env python3
"""manpage.py PROGRAM VERSION DATE OUT: writes the program's manual page
(section 6, groff man) from what `PROGRAM --help` prints, so the two cannot
drift apart. The build runs it; the help's layout is its input:

  usage: NAME [options]          the synopsis
  a paragraph                    the description
  Options: / Controls: / Files:  a list each: an item starts two spaces in,
                                 its name ends at two spaces (or at column
                                 25), and deeper lines go on with its text

Anything else in the help is an error naming the line, so a new flag written
in another shape fails the build rather than the page."""

import re
import subprocess
import sys

SECTIONS = {"Options:": "OPTIONS", "Controls:": "CONTROLS", "Files:": "FILES"}


def escape(text):
    """Plain text for groff: backslashes, hyphens of options, a leading dot."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return ("\\&" + text) if text.startswith((".", "'")) else text


def items(lines, where):
    """[(name, text)] of one list."""
    out = []
    for number, line in lines:
        if line.startswith("  ") and not line.startswith("   "):
            m = re.match(r"  (\S.*?)(?:\s{2,}(\S.*))?$", line)
            out.append([m.group(1), m.group(2) or ""])
        elif line.startswith("   ") and out:
            out[-1][1] = (out[-1][1] + " " + line.strip()).strip()
        else:
            raise SystemExit(f"manpage.py: {where}, line {number}: not an item of a list: {line!r}")
    return out


def page(help_text, version, date):
    lines = help_text.rstrip("\n").split("\n")
    m = re.match(r"usage: (\S+) (.*)$", lines[0])
    if not m:
        raise SystemExit(f"manpage.py: --help, line 1: not a usage line: {lines[0]!r}")
    name, args = m.groups()
    description, lists, current = [], {}, None
    for number, line in enumerate(lines[1:], start=2):
        if line in SECTIONS:
            current = SECTIONS[line]
            lists[current] = []
        elif not line.strip():
            continue
        elif current:
            lists[current].append((number, line))
        else:
            description.append(line.strip())
    for wanted in SECTIONS.values():
        if wanted not in lists:
            raise SystemExit(f"manpage.py: --help has no {wanted.title()}: list")
    first = description[0] if description else name
    summary = re.sub(r"^\S+ is (an? )?", "", first.split(":")[0]).rstrip(".,")
    out = [
        f'.TH {name.upper()} 6 "{date}" "{name} {version}" "Games"',
        ".SH NAME",
        f"{name} \\- {escape(summary)}",
        ".SH SYNOPSIS",
        f".B {name}",
        escape(args),
        ".SH DESCRIPTION",
        escape(" ".join(description)),
    ]
    for section in SECTIONS.values():
        out.append(f".SH {section}")
        for item, text in items(lists[section], f"--help, {section.title()}"):
            out += [".TP", f".B {escape(item)}", escape(text)]
    out += [".SH SEE ALSO", "The game's documentation in /usr/share/doc/" + name + "."]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__.split("\n")[0])
    program, version, date, target = sys.argv[1:]
    help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout
    with open(target, "w") as f:
        f.write(page(help_text, version, date))


if __name__ == "__main__":
    main()
