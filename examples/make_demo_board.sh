#!/bin/sh
# Rebuilds examples/board from make_demo_board.cpp, with the project's own record code.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src="$here/../src"
tool=$(mktemp -d)
trap 'rm -rf "$tool"' EXIT
c++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -I "$src" -o "$tool/make_demo_board" \
  "$here/make_demo_board.cpp" "$src"/records/*.cpp "$src"/fileio/*.cpp
rm -rf "$here/board"
mkdir -p "$here/board"
"$tool/make_demo_board" "$here/board"
