#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang in build-fuzz/ and runs them: the one named, or
# every one (at once, one process each) when TARGET is "all" or missing, for SECONDS each
# (300 unless given). A target's run starts from its seed corpus in fuzz/corpus/TARGET and
# keeps what it finds in build-fuzz/runs/TARGET/corpus, with its dictionary fuzz/TARGET.dict
# where there is one. A crash, a leak, a sanitizer report or an input slower than 10 s fails
# the run: its log is shown and the input is kept in build-fuzz/runs/TARGET/crashes/.
#   scripts/fuzz.sh [TARGET|all] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
wanted=${1:-all}
seconds=${2:-300}
every=()
for source in fuzz/*_fuzz.cpp; do every+=("$(basename "$source" _fuzz.cpp)"); done
targets=()
for name in "${every[@]}"; do
  [ "$wanted" = all ] || [ "$wanted" = "$name" ] && targets+=("$name")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no target '$wanted' (all, ${every[*]})" >&2
  exit 2
fi
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || {
  echo "fuzz.sh: SECONDS must be a whole number above 0, not '$seconds'" >&2
  exit 2
}
scripts/install-deps.sh fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBRIX_FUZZ=ON -DBRIX_TESTS=OFF \
  -DBRIX_BENCH=OFF >/dev/null
cmake --build build-fuzz --target brix_fuzz_targets

# Absolute paths: a target works in a scratch directory of its own.
run() {
  local name=$1 runs=$PWD/build-fuzz/runs/$1
  rm -rf "$runs/crashes" "$runs/log"
  mkdir -p "$runs/corpus" "$runs/crashes"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$runs/crashes/")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="$PWD/fuzz/$name.dict")
  "build-fuzz/fuzz/fuzz_$name" "${options[@]}" "$runs/corpus" "$PWD/fuzz/corpus/$name" >"$runs/log" 2>&1
}

declare -A pids=()
for name in "${targets[@]}"; do
  run "$name" &
  pids[$name]=$!
done
failed=()
for name in "${targets[@]}"; do
  log=build-fuzz/runs/$name/log
  if wait "${pids[$name]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz.sh: $name: $runs executions in $seconds s, no finding"
  else
    echo "fuzz.sh: $name: FAILED; its log ends:" >&2
    tail -n 60 "$log" >&2
    ls build-fuzz/runs/"$name"/crashes/* >&2 2>/dev/null || true
    failed+=("$name")
  fi
done
[ ${#failed[@]} -eq 0 ] || {
  echo "fuzz.sh: failed: ${failed[*]}" >&2
  exit 1
}
