#!/usr/bin/env bash
# Builds the benchmarks of bench/ in Release into build-release/, runs every one and prints one
# table: what was measured, its time (and its other figures), and the target it must meet.
# With --quick each benchmark runs once with a minimal time (CI: a benchmark that stops
# printing its figures fails). Usage: scripts/bench.sh [--quick]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-release
jobs="${ZK_JOBS:-$(nproc)}"
args=()
if [ "${1:-}" = "--quick" ]; then args=(--benchmark_min_time=0.001); fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZK_BUILD_TESTS=OFF >/dev/null
targets=$(sed -n 's/^zk_add_bench(\([a-z_]*\).*/\1/p' bench/*/CMakeLists.txt)
cmake --build "$build" -j"$jobs" --target $targets >/dev/null

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
programs=$(for t in $targets; do find "$build/bench" -type f -name "$t" -perm -u+x; done)
for program in $programs; do
  name=$(basename "$program")
  if ! "$program" "${args[@]}" --benchmark_format=json >"$results/$name.json" 2>"$results/$name.err"; then
    echo "$name failed:" >&2
    cat "$results/$name.err" >&2
    exit 1
  fi
done

python3 - "$results" $programs <<'PY'
import json, os, sys
folder, programs = sys.argv[1], sys.argv[2:]
rows, failed = [], False
for program in programs:
    name = os.path.basename(program)
    try:
        with open(os.path.join(folder, name + ".json")) as f:
            runs = json.load(f).get("benchmarks", [])
    except (OSError, ValueError):
        runs = []
    if not runs:
        rows.append((name, "no figures", ""))
        failed = True
        continue
    for run in runs:
        what = run["name"].replace("/manual_time", "")
        if run.get("error_occurred"):
            rows.append((what, "error: " + run.get("error_message", ""), ""))
            failed = True
            continue
        rows.append((what, "%.4g %s" % (run["real_time"], run["time_unit"]), run.get("label", "")))
        skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
                "real_time", "cpu_time", "time_unit", "label", "family_index", "per_family_instance_index",
                "aggregate_name", "aggregate_unit", "items_per_second", "bytes_per_second"}
        for key, value in run.items():
            if key not in skip and isinstance(value, (int, float)):
                rows.append(("  " + key, "%.4g" % value, ""))
width = max(len(r[0]) for r in rows)
tw = max(len(r[1]) for r in rows)
print("%-*s  %*s  %s" % (width, "what", tw, "time", "target"))
for what, time, target in rows:
    print("%-*s  %*s  %s" % (width, what, tw, time, target))
sys.exit(1 if failed else 0)
PY
