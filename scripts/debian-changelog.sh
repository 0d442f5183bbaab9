#!/usr/bin/env bash
# Writes CHANGELOG.md (Keep a Changelog) as the Debian changelog a package carries, gzipped:
#   debian-changelog.sh CHANGELOG.md VERSION "NAME <MAIL>" OUT.gz
# Each "## [X.Y.Z] - DATE" becomes an entry of version X.Y.Z for unstable on that date; the
# "## [Unreleased]" section, the changes built in since the last release, becomes the entry
# VERSION+unreleased for UNRELEASED, dated SOURCE_DATE_EPOCH when set, otherwise now. Each
# "### Added" heading becomes "* Added:" and its items "- ..." below it, rewrapped to fit the
# 80 columns Debian's tools expect.
set -euo pipefail
[ $# -eq 4 ] || {
  echo "usage: debian-changelog.sh CHANGELOG.md VERSION 'NAME <MAIL>' OUT.gz" >&2
  exit 2
}
source=$1 version=$2 maintainer=$3 out=$4
unreleased_date=$(date -u -R ${SOURCE_DATE_EPOCH:+-d "@$SOURCE_DATE_EPOCH"})

# The release dates as RFC 2822 dates, one "DATE<TAB>RFC-DATE" a line, for awk to look up.
dates=$(sed -n 's/^## \[[^]]*\] - \([0-9-]*\)$/\1/p' "$source" | while read -r day; do
  printf '%s\t%s\n' "$day" "$(date -u -R -d "$day")"
done)

text=$(awk -v version="$version" -v maintainer="$maintainer" -v unreleased="$unreleased_date" \
  -v dates="$dates" '
  BEGIN {
    n = split(dates, pairs, "\n")
    for (i = 1; i <= n; i++) { split(pairs[i], p, "\t"); rfc[p[1]] = p[2] }
  }
  # Words of text, filled into lines of at most 78 columns, the first after lead, the others
  # after indent. Two blanks within a line ("F1 Help  Alt+V Save") stay two.
  function wrap(text, lead, indent,    words, n, i, line, gap, empty) {
    n = split(text, words, / /)
    line = lead
    empty = 1
    gap = ""
    for (i = 1; i <= n; i++) {
      if (words[i] == "") { gap = gap " "; continue }
      if (!empty && length(line) + 1 + length(gap) + length(words[i]) > 78) {
        print line
        line = indent
        empty = 1
      }
      line = line (empty ? "" : " " gap) words[i]
      empty = 0
      gap = ""
    }
    if (!empty) print line
  }
  function flush() {
    if (item != "") wrap(item, itemLead, itemIndent)
    if (item != "" && itemLead == "  ") print ""  # a paragraph stands apart
    item = ""
  }
  function close_entry() {
    flush()
    if (entries > 0) printf "\n -- %s  %s\n", maintainer, date
  }
  /^## \[/ {
    close_entry()
    if (entries++ > 0) print ""
    heading = ""
    name = $0
    sub(/^## \[/, "", name)
    sub(/\].*/, "", name)
    if (name == "Unreleased") {
      printf "brixdbm (%s+unreleased) UNRELEASED; urgency=medium\n\n", version
      date = unreleased
    } else {
      day = $0
      sub(/.*\] - /, "", day)
      if (!(day in rfc)) { print "no date for " $0 > "/dev/stderr"; exit 1 }
      printf "brixdbm (%s) unstable; urgency=medium\n\n", name
      date = rfc[day]
    }
    next
  }
  entries == 0 { next }  # the title and the words about the form
  /^### / { flush(); heading = substr($0, 5); print "  * " heading ":"; next }
  /^- / {
    flush()
    item = substr($0, 3)
    itemLead = heading == "" ? "  * " : "    - "
    itemIndent = heading == "" ? "    " : "      "
    next
  }
  /^[ \t]*$/ { flush(); next }
  item != "" { sub(/^[ \t]+/, ""); item = item " " $0; next }
  # A paragraph of its own under a version heading.
  { item = $0; itemLead = "  "; itemIndent = "  " }
  END { close_entry() }
' "$source")

printf '%s\n' "$text" | gzip -9 -n >"$out.tmp"
mv -f "$out.tmp" "$out"
