#!/usr/bin/env bash
# Builds brixdbm and opens a scratch copy of the demo board, so the bundled board stays pristine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIX_SANITIZE=OFF -DBRIX_TESTS=OFF >/dev/null
cmake --build build-demo >/dev/null
scratch="${BRIX_DEMO_DIR:-$(mktemp -d -t brixdbm-demo.XXXXXX)}"
cp -a examples/board/. "$scratch/"
echo "Demo board copied to $scratch"
cd "$scratch"
exec "$OLDPWD/build-demo/brixdbm" "$@"
