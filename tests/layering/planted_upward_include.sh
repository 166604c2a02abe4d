#!/usr/bin/env bash
# The layering check must fail on a planted upward include and pass on a clean tree; a core
# folder including the toolkit (or a folder above it) fails even where the tiers do not list it.
set -euo pipefail
checker="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/numerics" "$tree/shell" "$tree/input" "$tree/tui" "$tree/iteration" "$tree/newscreens"
printf '#include "dataset/analysis_set.h"\n#include "numerics/sweep.h"\n#include "platform/text.h"\n#include <Eigen/Dense>\n' > "$tree/numerics/a.cpp"
printf '#include "matrix/matrix_view.h"\n' > "$tree/shell/b.cpp"
printf '#include "dataset/analysis_set.h"\n#include "platform/platform.h"\n' > "$tree/tui/c.cpp"
printf '#include "tui/messages.h"\n#include "numerics/engine_ui.h"\n' > "$tree/iteration/d.cpp"
python3 "$checker" "$tree" > /dev/null || { echo "clean tree was refused"; exit 1; }
printf '#include "shell/startup.h"\n' > "$tree/numerics/upward.h"
if python3 "$checker" "$tree" > "$tree/out.txt"; then echo "upward include not seen"; exit 1; fi
grep -q "numerics/upward.h:1" "$tree/out.txt" || { echo "wrong report"; cat "$tree/out.txt"; exit 1; }
rm "$tree/numerics/upward.h"
printf '#include "input/raw_load.h"\n' > "$tree/numerics/sideways.cpp"
if python3 "$checker" "$tree" > /dev/null; then echo "same-tier include not seen"; exit 1; fi
rm "$tree/numerics/sideways.cpp"
# The core rule: the toolkit from a core folder, and a screen folder the tiers do not know yet.
printf '#include "platform/cp437.h"\n#include "tui/messages.h"\n' > "$tree/input/core_toolkit.cpp"
if python3 "$checker" "$tree" > "$tree/out.txt"; then echo "core include of tui/ not seen"; exit 1; fi
grep -q "input/core_toolkit.cpp:2: the core (input/) includes tui/" "$tree/out.txt" ||
  { echo "wrong report"; cat "$tree/out.txt"; exit 1; }
rm "$tree/input/core_toolkit.cpp"
# The same in angle brackets or spelled from the folder's parent: the compiler finds both.
for spelling in '<tui/messages.h>' '"../tui/messages.h"'; do
  printf '#include <vector>\n#include %s\n' "$spelling" > "$tree/input/core_toolkit.cpp"
  if python3 "$checker" "$tree" > "$tree/out.txt"; then echo "core include $spelling not seen"; exit 1; fi
  grep -q "input/core_toolkit.cpp:2: the core (input/) includes tui/" "$tree/out.txt" ||
    { echo "wrong report"; cat "$tree/out.txt"; exit 1; }
done
rm "$tree/input/core_toolkit.cpp"
printf '#include "newscreens/box.h"\n' > "$tree/input/core_unknown.cpp"
if python3 "$checker" "$tree" > /dev/null; then echo "core include of an unlisted folder not seen"; exit 1; fi
echo "layering check sees planted includes"
