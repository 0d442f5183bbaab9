#!/usr/bin/env bash
# Checks the house habits (clang-format style, the layer table's includes), then builds
# everything under AddressSanitizer and UndefinedBehaviorSanitizer with warnings as errors and
# runs every test. Fails when any of these fails; the checks' findings come first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
failed=()
scripts/check-format.sh || failed+=("clang-format style (scripts/check-format.sh)")
scripts/check-layers.sh || failed+=("layer table (scripts/check-layers.sh)")
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIX_SANITIZE=ON -DBRIX_BENCH=ON \
  -DBRIX_WERROR=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'test.sh: failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
