#!/usr/bin/env bash
# Prints each #include under src/ and fuzz/ that breaks the layer table of the design
# (dependencies point down only) as FILE:LINE, and exits 1 when there is one. A folder of src/
# that the table does not name is an offence too, so that a new layer is placed before it is
# used. The fuzz targets stand above every layer and use only what the layers' headers offer.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each layer and the layers it may include besides itself.
declare -A may_use=(
  [codepage]=""
  [fileio]=""
  [records]="fileio"
  [journal]="records fileio"
  [forms]="codepage"
  [forms/terminal]="forms codepage"
  [waiting]="forms"
  [mainwindow]="forms journal records fileio"
  [batch]="journal records fileio codepage"
  [startup]="codepage fileio records journal forms forms/terminal waiting mainwindow batch"
  [fuzz]="codepage fileio records journal forms forms/terminal waiting mainwindow batch startup"
)
# Libraries outside the C and C++ standard libraries, and the layers that may include them.
curses_users="forms/terminal"
json_users="batch startup"
posix_users="fileio forms/terminal startup fuzz"
c_library=" assert.h ctype.h errno.h float.h inttypes.h limits.h locale.h math.h setjmp.h
  signal.h stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h "

# The layer of a path relative to src/: the longest folder of the table that holds it.
# src/main.cpp belongs to the start-up, and ../fuzz/ (the fuzz targets) to the fuzz layer.
layer_of() {
  local dir best=""
  [[ "$1" == ../fuzz/* ]] && { echo fuzz; return; }
  dir=$(dirname "$1")
  [ "$dir" = "." ] && { echo startup; return; }
  for layer in "${!may_use[@]}"; do
    if [ "$dir" = "$layer" ] || [[ "$dir" == "$layer"/* ]]; then
      [ ${#layer} -gt ${#best} ] && best=$layer
    fi
  done
  echo "$best"
}

in_list() { [[ " $2 " == *" $1 "* ]]; }

offences=0
offend() {
  echo "$1: $2"
  offences=$((offences + 1))
}

while IFS= read -r file; do
  rel=$(realpath -m --relative-to=src "$file")
  layer=$(layer_of "$rel")
  if [ -z "$layer" ]; then
    offend "$file" "folder $(dirname "$rel")/ is in no layer of the table"
    continue
  fi
  while IFS= read -r hit; do
    line=${hit%%:*}
    text=${hit#*:}
    name=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*)[">].*/\1/' <<<"$text")
    here=$(dirname "$rel")
    # Our own header, found the way the compiler finds it: beside the file, then under src/.
    # One that is neither (a test's header, say) is in no layer.
    target=""
    if [[ "$text" == *'"'* ]] && [ -f "src/$here/$name" ]; then
      target=$(realpath -m --relative-to=src "src/$here/$name")
    elif [ -f "src/$name" ]; then
      target=$name
    fi
    if [ -n "$target" ]; then
      used=$(layer_of "$target")
      if [ -z "$used" ]; then
        offend "$file:$line" "$text  (includes $target, in no layer of the table)"
      elif [ "$used" != "$layer" ] && ! in_list "$used" "${may_use[$layer]}"; then
        offend "$file:$line" "$text  ($layer may not use $used)"
      fi
      continue
    fi
    [[ "$text" == *'<'* ]] || continue
    case "$name" in
      curses.h | ncurses.h | ncursesw/* | term.h | panel.h)
        in_list "$layer" "$curses_users" ||
          offend "$file:$line" "$text  (curses belongs to forms/terminal only)" ;;
      nlohmann/* | simdjson.h)
        in_list "$layer" "$json_users" ||
          offend "$file:$line" "$text  (JSON belongs to batch and startup only)" ;;
      *.h)
        in_list "$name" "$c_library" || in_list "$layer" "$posix_users" ||
          offend "$file:$line" "$text  ($layer may use the C++ library only, not POSIX)" ;;
    esac
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true)
done < <(find src fuzz -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) 2>/dev/null | sort)

if [ "$offences" -gt 0 ]; then
  echo "$offences include(s) against the layer table"
  exit 1
fi
