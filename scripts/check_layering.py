#!/usr/bin/env python3
"""Checks that every source file includes only folders below its own in the layering:
platform -> core (dataset -> numerics, input, output) -> tui -> screens (keysim, iteration,
reader_screens, table_view, export_screens -> matrix, plot, viewer) -> shell.
A file may include its own folder and any folder of a lower tier; folders of one tier do not
include each other. The core rule on top: a file of a core folder includes nothing but
platform/ and the core folders below it, so neither the toolkit nor any folder above it (nor a
folder the tiers do not list yet). Usage: check_layering.py [SOURCE_ROOT]; prints each include
that breaks a rule, exit 1."""
import os
import re
import sys

TIERS = [["platform"],
         ["dataset"], ["numerics", "input", "output"],  # the core
         ["tui"],
         ["keysim", "iteration", "reader_screens", "table_view", "export_screens"],  # the screens
         ["matrix", "plot", "viewer"],
         ["shell"]]
CORE = {"dataset", "numerics", "input", "output"}
TIER_OF = {folder: level for level, folders in enumerate(TIERS) for folder in folders}
# A project include in quotes or angle brackets (the source root is an include directory, so
# <tui/messages.h> reaches the toolkit as well), also spelled from a folder's parent ("../tui/").
INCLUDE = re.compile(r'^\s*#\s*include\s*["<](?:\.\./)*([A-Za-z0-9_]+)/')


def problem(root, own, included):
    """Why own/ may not include included/, or None."""
    if included == own:
        return None
    if own in CORE:
        if included in TIER_OF and TIER_OF[included] < TIER_OF[own]:
            return None
        if included in CORE:
            return f"{own}/ includes {included}/ (a core folder of its own tier or above)"
        if included in TIER_OF or os.path.isdir(os.path.join(root, included)):
            return f"the core ({own}/) includes {included}/ (the toolkit or above)"
        return None
    if included not in TIER_OF or TIER_OF[included] < TIER_OF[own]:
        return None
    return f"{own}/ includes {included}/ (a higher layer)"


def source_lines(root, folders, suffixes=(".h", ".hpp", ".cpp", ".cc"), skip=()):
    """Every line of the sources under root/FOLDER for each folder, as (folder, path, number,
    line); files in name order, those named in skip left out."""
    for own in folders:
        for here, _, files in os.walk(os.path.join(root, own)):
            for name in sorted(files):
                if not name.endswith(suffixes) or name in skip:
                    continue
                path = os.path.join(here, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        yield own, path, number, line


def violations(root):
    found = []
    for own, path, number, line in source_lines(root, TIER_OF):
        match = INCLUDE.match(line)
        if not match:
            continue
        why = problem(root, own, match.group(1))
        if why:
            found.append(f"{os.path.relpath(path, root)}:{number}: {why}")
    return found


def run_check(violations, summary):
    """Runs a check over SOURCE_ROOT (the first argument, else the repository): prints each
    finding and the summary line (summary.format(count)); exit status 1 when it found any."""
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = violations(root)
    for line in found:
        print(line)
    print(summary.format(len(found)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(run_check(violations, "layering: {} include(s) against the tiers"))
