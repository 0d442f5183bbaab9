#!/usr/bin/env bash
# Fails, naming each place, when a C++ file under src, tests, bench, examples or fuzz is not in
# the checked-in .clang-format style. `clang-format -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench examples fuzz -type f \
                       \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' \) | sort)
[ ${#files[@]} -eq 0 ] && exit 0
clang-format --dry-run -Werror "${files[@]}"
