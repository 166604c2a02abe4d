#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs every target for
# SECONDS (default 60) on a copy of its seed corpus fuzz/corpus/NAME/, then prints executions and
# findings per target. A finding (crash, leak, timeout, broken invariant) is kept in
# build-fuzz/findings/ and makes the script fail. ZK_FUZZ_PARALLEL=N runs N targets at a time
# (default 1). Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
build=build-fuzz
jobs="${ZK_JOBS:-$(nproc)}"
parallel="${ZK_FUZZ_PARALLEL:-1}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DZK_FUZZ=ON -DZK_BUILD_TESTS=OFF -DZK_BUILD_BENCH=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
cmake --build "$build" -j"$jobs" --target "${targets[@]/%/_fuzz}" >/dev/null

findings="$PWD/$build/findings"
mkdir -p "$findings"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One target on a copy of its seeds; leaves "executions findings" in $work/NAME.result.
fuzz_one() {
  local name="$1" log="$work/$1.log" rc=0 runs found
  mkdir -p "$work/$name"
  cp fuzz/corpus/"$name"/* "$work/$name"/
  rm -f "$findings/$name"-* "$findings/$name.log"
  "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "$work/$name" >"$log" 2>&1 || rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$findings" -maxdepth 1 -name "$name-*" | wc -l)
  if [ "$rc" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
  [ "$found" -eq 0 ] || cp "$log" "$findings/$name.log"
  echo "${runs:-?} $found" >"$work/$name.result"
}

running=0
for name in "${targets[@]}"; do
  fuzz_one "$name" &
  if [ $((++running)) -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-16s %14s %9s\n' target executions findings
for name in "${targets[@]}"; do
  read -r runs found <"$work/$name.result"
  printf '%-16s %14s %9s\n' "$name" "$runs" "$found"
  if [ "$found" -ne 0 ]; then
    failed=1
    grep -m3 -E 'ERROR|invariant|SUMMARY' "$findings/$name.log" | sed 's/^/    /' || true
  fi
done
exit "$failed"
