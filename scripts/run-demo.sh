#!/usr/bin/env bash
# Builds brixdbm and opens a copy of the demo board, so that the bundled board stays pristine.
# The copy is a scratch directory removed when the program ends; BRIX_DEMO_DIR names a
# directory to keep it in instead (filled from the demo board when empty or missing, used as
# it is otherwise, so that a second run goes on with the edits of the first).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
echo "Building brixdbm in build-demo/ ..."
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIX_SANITIZE=OFF \
  -DBRIX_TESTS=OFF >/dev/null
cmake --build build-demo >/dev/null
program=$PWD/build-demo/brixdbm

if [ -n "${BRIX_DEMO_DIR:-}" ]; then
  board=$BRIX_DEMO_DIR
  mkdir -p "$board"
  if [ -z "$(ls -A "$board")" ]; then
    cp -a examples/board/. "$board/"
    echo "Demo board copied to $board (kept afterwards)"
  else
    echo "Opening $board as it is (not empty, so nothing copied into it; kept afterwards)"
  fi
else
  board=$(mktemp -d -t brixdbm-demo.XXXXXX)
  remove_copy() {
    rm -rf -- "$board"
    echo "Removed the scratch copy $board (set BRIX_DEMO_DIR to keep one)"
  }
  trap remove_copy EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  cp -a examples/board/. "$board/"
  echo "Demo board copied to $board (removed when brixdbm ends)"
fi
cd "$board"
status=0
"$program" "$@" || status=$?
exit "$status"
