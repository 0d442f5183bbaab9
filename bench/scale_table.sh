#!/usr/bin/env bash
# Prints the speed tables of large boards, the window's, the batch modes' and the window's at
# 146,000 bases: this tree, and beside it an older commit when one is named, both built for
# release and measured in one interleaved run. The batch table takes its options from
# BRIX_BATCH_OPTIONS (for a short run: BRIX_BATCH_OPTIONS="--runs 1 --sizes 1000,20000"), the
# last from BRIX_WINDOW_OPTIONS.
#
#   bench/scale_table.sh [OLD-COMMIT] [bench_scale_table options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old_commit=""
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  old_commit=$1
  shift
fi

cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIX_TESTS=OFF \
  -DBRIX_BENCH=ON >/dev/null
"$root/scripts/install-deps.sh" bench
cmake --build "$root/build-bench" --target brixdbm bench_index_once bench_scale_table \
  bench_batch_table bench_window_table >/dev/null

old_args=()
batch_old_args=()
window_old_args=()
if [ -n "$old_commit" ]; then
  old=$(mktemp -d)
  trap 'rm -rf "$old"' EXIT
  git -C "$root" archive "$old_commit" | tar -x -C "$old"
  cmake -S "$old" -B "$old/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIX_TESTS=OFF \
    -DBRIX_BENCH=OFF >/dev/null
  cmake --build "$old/build" --target brixdbm >/dev/null
  # The helper is this tree's, built on the older tree's record code with release flags.
  shopt -s nullglob
  c++ -std=c++20 -O3 -DNDEBUG -I "$old/src" -o "$old/index_once" "$root/bench/index_once.cpp" \
    "$old"/src/records/*.cpp "$old"/src/fileio/*.cpp "$old"/src/codepage/*.cpp
  old_args=(--old-binary "$old/build/brixdbm" --old-index-helper "$old/index_once")
  batch_old_args=(--old-binary "$old/build/brixdbm")
  window_old_args=(--old-binary "$old/build/brixdbm")
fi

"$root/build-bench/bench/bench_scale_table" "${old_args[@]}" "$@"
echo
read -r -a batch_options <<<"${BRIX_BATCH_OPTIONS:-}"
"$root/build-bench/bench/bench_batch_table" "${batch_old_args[@]}" "${batch_options[@]}"

# The window at 146,000 bases: start-up, Show, Find and F3 timed, Save's calls counted with
# strace. Options from BRIX_WINDOW_OPTIONS (for a short run: "--runs 1 --startup-runs 3").
echo
read -r -a window_options <<<"${BRIX_WINDOW_OPTIONS:-}"
"$root/build-bench/bench/bench_window_table" "${window_old_args[@]}" "${window_options[@]}"
