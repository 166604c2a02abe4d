#!/usr/bin/env python3
"""Checks that the core (dataset/ numerics/ input/ output/) does not reach the program's run:
no core source calls runState(), analysisSet(), dataSource(), journal() or axisFrame(), except
the files that own the run (dataset/run_state.*) and the live_run.cpp of each core folder, which
hand the program's run to the core functions for the screens and the shell.
Usage: check_run_access.py [SOURCE_ROOT]; prints each call that breaks the rule, exit 1."""
import os
import re
import sys

sys.dont_write_bytecode = True  # no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layering import CORE, run_check, source_lines  # noqa: E402  (the core folders and their walk, in one place)

OWNERS = {"run_state.h", "run_state.cpp", "live_run.cpp"}
ACCESSOR = re.compile(r"\b(runState|analysisSet|dataSource|journal|axisFrame)\(\)")
DECLARATION = re.compile(r"^\s*[A-Za-z][\w:<>&\s]*[&*]\s*(runState|analysisSet|dataSource|journal|axisFrame)\(\);")


def violations(root):
    found = []
    for _, path, number, line in source_lines(root, sorted(CORE), (".h", ".cpp"), OWNERS):
        code = line.split("//", 1)[0]
        if DECLARATION.match(code):
            continue  # the accessor's own declaration in its header
        match = ACCESSOR.search(code)
        if match:
            found.append(f"{os.path.relpath(path, root)}:{number}: the core calls {match.group(1)}()")
    return found


if __name__ == "__main__":
    sys.exit(run_check(violations, "run access: {} call(s) of the program's run in the core"))
