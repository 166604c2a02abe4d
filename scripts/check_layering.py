#!/usr/bin/env python3
"""Checks that every source file includes only folders below its own in the layering:
platform -> tui -> dataset -> keysim, numerics, input, output -> matrix, plot, viewer -> shell.
A file may include its own folder and any folder of a lower tier; folders of one tier do not
include each other. Usage: check_layering.py [SOURCE_ROOT]; prints each upward include, exit 1."""
import os
import re
import sys

TIERS = [["platform"], ["tui"], ["dataset"], ["keysim", "numerics", "input", "output"],
         ["iteration", "reader_screens"], ["matrix", "plot", "viewer"], ["shell"]]
TIER_OF = {folder: level for level, folders in enumerate(TIERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/')


def allowed(own, included):
    if included == own or included not in TIER_OF:
        return True
    return TIER_OF[included] < TIER_OF[own]


def violations(root):
    found = []
    for own in TIER_OF:
        top = os.path.join(root, own)
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if match and not allowed(own, match.group(1)):
                            found.append(f"{os.path.relpath(path, root)}:{number}: "
                                         f"{own}/ includes {match.group(1)}/ (a higher layer)")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = violations(root)
    for line in found:
        print(line)
    print(f"layering: {len(found)} upward include(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
