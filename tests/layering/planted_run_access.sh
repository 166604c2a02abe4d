#!/usr/bin/env bash
# The run-access check must pass on a clean tree and fail on a core file that calls an accessor
# of the program's run; the owners of the run may.
set -euo pipefail
checker="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/dataset" "$tree/numerics" "$tree/shell"
printf 'AnalysisSet& analysisSet();\nvoid f(AnalysisSet& s);  // not analysisSet() here\n' > "$tree/dataset/a.h"
printf 'AnalysisSet& analysisSet() { return *runState().set; }\n' > "$tree/dataset/live_run.cpp"
printf 'void g() { f(analysisSet()); }\n' > "$tree/shell/b.cpp"
python3 "$checker" "$tree" > /dev/null || { echo "clean tree was refused"; exit 1; }
printf 'void h() {\n  BuildMarkedLists(analysisSet());\n}\n' > "$tree/numerics/reach.cpp"
if python3 "$checker" "$tree" > "$tree/out.txt"; then echo "core call of the run not seen"; exit 1; fi
grep -q "numerics/reach.cpp:2: the core calls analysisSet()" "$tree/out.txt" || { echo "wrong report"; cat "$tree/out.txt"; exit 1; }
echo "run-access check sees a planted call"
