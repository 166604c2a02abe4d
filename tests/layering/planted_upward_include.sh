#!/usr/bin/env bash
# The layering check must fail on a planted upward include and pass on a clean tree.
set -euo pipefail
checker="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/numerics" "$tree/shell" "$tree/input"
printf '#include "dataset/analysis_set.h"\n#include "numerics/sweep.h"\n' > "$tree/numerics/a.cpp"
printf '#include "matrix/matrix_view.h"\n' > "$tree/shell/b.cpp"
python3 "$checker" "$tree" > /dev/null || { echo "clean tree was refused"; exit 1; }
printf '#include "shell/startup.h"\n' > "$tree/numerics/upward.h"
if python3 "$checker" "$tree" > "$tree/out.txt"; then echo "upward include not seen"; exit 1; fi
grep -q "numerics/upward.h:1" "$tree/out.txt" || { echo "wrong report"; cat "$tree/out.txt"; exit 1; }
rm "$tree/numerics/upward.h"
printf '#include "input/raw_load.h"\n' > "$tree/numerics/sideways.cpp"
if python3 "$checker" "$tree" > /dev/null; then echo "same-tier include not seen"; exit 1; fi
echo "layering check sees planted includes"
