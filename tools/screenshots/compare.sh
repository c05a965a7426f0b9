#!/usr/bin/env bash
# compare.sh SHOTSDIR_A SHOTSDIR_B [--tolerance N] [--diffs DIR]
#
# Compares each screenshot NAME.png of two take.sh folders with vumbly-shotdiff and prints a
# table and a summary: identical, within the tolerance, over it, missing on one side, not
# compared (a picture that cannot be read, or of another size). Exit 0 when every shot is
# identical or within the tolerance, 1 otherwise, 2 on bad arguments. --diffs DIR
# writes a difference picture DIR/NAME.png for each shot that is not identical. The trace
# column says whether the runner's trace of the last frame was the same on both sides: a
# picture that differs while its trace is the same was drawn differently, not played
# differently.
#
# vumbly-shotdiff is $SHOTDIFF, else the one on PATH, else the one in build-test/ or build/.
set -euo pipefail

usage() {
  echo "usage: compare.sh SHOTSDIR_A SHOTSDIR_B [--tolerance N] [--diffs DIR]" >&2
  exit 2
}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
dirs=()
tolerance=()
diffs=
while [ $# -gt 0 ]; do
  case $1 in
    --tolerance) [ $# -ge 2 ] || usage; tolerance=(--tolerance "$2"); shift 2 ;;
    --diffs) [ $# -ge 2 ] || usage; diffs=$2; shift 2 ;;
    -*) usage ;;
    *) dirs+=("$1"); shift ;;
  esac
done
[ ${#dirs[@]} -eq 2 ] || usage
a=${dirs[0]} b=${dirs[1]}
for d in "$a" "$b"; do
  [ -d "$d" ] || { echo "compare.sh: $d is not a folder" >&2; exit 2; }
done

shotdiff=${SHOTDIFF:-}
if [ -z "$shotdiff" ]; then
  shotdiff=$(command -v vumbly-shotdiff || true)
  for candidate in "$root/build-test/tools/screenshots/vumbly-shotdiff" "$root/build/tools/screenshots/vumbly-shotdiff"; do
    [ -n "$shotdiff" ] || [ ! -x "$candidate" ] || shotdiff=$candidate
  done
fi
if [ -z "$shotdiff" ] || [ ! -x "$shotdiff" ]; then
  echo "compare.sh: vumbly-shotdiff not found: build it (cmake --build BUILD --target vumbly-shotdiff) and set SHOTDIFF" >&2
  exit 2
fi
[ -z "$diffs" ] || mkdir -p "$diffs"

names=$( (cd "$a" && ls -- *.png 2>/dev/null; cd "$b" && ls -- *.png 2>/dev/null) | sed 's/\.png$//' | sort -u)
[ -n "$names" ] || { echo "compare.sh: no screenshots in $a or $b" >&2; exit 2; }

identical=0 within=0 over=0 missing=0 bad=0
width=$(printf '%s\n' "$names" | awk '{ if (length($0) > w) w = length($0) } END { print w }')
row() { printf "%-${width}s  %-9s %9s %9s %7s  %-19s %s\n" "$@"; }
row shot result differing over largest "box (over)" trace
# One key's value from vumbly-shotdiff's line.
field() { printf '%s\n' "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

while read -r name; do
  pa=$a/$name.png pb=$b/$name.png
  if [ ! -f "$pa" ] || [ ! -f "$pb" ]; then
    missing=$((missing + 1))
    side=$([ -f "$pa" ] && echo "B" || echo "A")
    row "$name" missing - - - "not in $side" -
    continue
  fi
  trace=-
  if [ -f "$a/traces/$name.json" ] && [ -f "$b/traces/$name.json" ]; then
    trace=$(cmp -s "$a/traces/$name.json" "$b/traces/$name.json" && echo same || echo differs)
  fi
  out_args=()
  [ -z "$diffs" ] || out_args=(--out "$diffs/$name.png")
  status=0
  line=$("$shotdiff" "$pa" "$pb" "${tolerance[@]}" "${out_args[@]}" 2>&1) || status=$?
  case $status in
    0|1)
      differing=$(field "$line" differing)
      if [ "$status" -eq 1 ]; then
        result=over over=$((over + 1))
      elif [ "$differing" -eq 0 ]; then
        result=identical identical=$((identical + 1))
        [ -z "$diffs" ] || rm -f "$diffs/$name.png"
      else
        result=within within=$((within + 1))
      fi
      row "$name" "$result" "$differing" "$(field "$line" over)" "$(field "$line" largest)" "$(field "$line" box)" "$trace"
      ;;
    *)
      bad=$((bad + 1))
      row "$name" bad - - - - "$trace"
      echo "    $line"
      ;;
  esac
done <<< "$names"

total=$((identical + within + over + missing + bad))
echo
echo "$total shots: $identical identical, $within within the tolerance, $over over it, $missing missing on one side, $bad not compared"
[ $((over + missing + bad)) -eq 0 ]
