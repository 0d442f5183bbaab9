#!/usr/bin/env bash
# Installs the Debian packages that one kind of work needs, and only those that are missing:
#   build  compile and run brixdbm (what scripts/run-demo.sh needs)
#   test   build, plus what scripts/test.sh needs: the test and benchmark libraries, the
#          terminal emulator library of the end-to-end tests, clang-format and groff
#   fuzz   build, plus clang and its sanitizer and fuzzer runtime (scripts/fuzz.sh); the
#          runtime is only a recommendation of clang's, so it is named here
#   bench  test, plus what bench/scale_table.sh measures with: jq, strace and time
#   ci     test and fuzz, plus what .ci/run needs to build the .deb and look into what it
#          installs
# Without root and without sudo it prints the command to run as root and exits 1.
set -euo pipefail
set_name=${1:-test}
build=(build-essential cmake ninja-build pkg-config libncurses-dev nlohmann-json3-dev libsimdjson-dev)
test=("${build[@]}" libgtest-dev libbenchmark-dev libvterm-dev clang-format groff-base)
fuzz=("${build[@]}" clang libclang-rt-14-dev)
bench=("${test[@]}" jq strace time)
ci=("${test[@]}" clang libclang-rt-14-dev file jq man-db lintian)
case $set_name in
  build) packages=("${build[@]}") ;;
  test) packages=("${test[@]}") ;;
  fuzz) packages=("${fuzz[@]}") ;;
  bench) packages=("${bench[@]}") ;;
  ci) packages=("${ci[@]}") ;;
  *)
    echo "install-deps.sh: unknown set '$set_name' (build, test, fuzz, bench or ci)" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
install=(apt-get install -y -qq --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  {
    echo "install-deps.sh: these Debian packages are missing: ${missing[*]}"
    echo "install-deps.sh: not root, and sudo is not installed; as root, run:"
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  } >&2
  exit 1
fi
echo "install-deps.sh: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
