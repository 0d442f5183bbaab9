#!/usr/bin/env bash
# Prints the speed table of large boards: this tree, and beside it an older commit when one is
# named, both built for release and measured in one interleaved run.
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
cmake --build "$root/build-bench" --target brixdbm bench_index_once bench_scale_table >/dev/null

old_args=()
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
fi

"$root/build-bench/bench/bench_scale_table" "${old_args[@]}" "$@"
