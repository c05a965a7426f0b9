#!/usr/bin/env bash
# take.sh RUNNER OUTDIR [FILTER]
#
# Takes the screenshots listed in shots.txt with the vumbly-run binary RUNNER, into OUTDIR as
# NAME.png, each from a fresh save of a player at level 30 who finished the tutorial, with seed 1.
# The runner's trace of the last frame goes to OUTDIR/traces/NAME.json. FILTER takes only the
# shots whose name holds it. JOBS (default: the number of cores) runs that many at once.
set -euo pipefail

usage() {
  echo "usage: take.sh RUNNER OUTDIR [FILTER]" >&2
  exit 2
}
if [ $# -lt 2 ] || [ $# -gt 3 ]; then usage; fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runner=$1
outdir=$2
filter=${3:-}
if [ ! -f "$runner" ] || [ ! -x "$runner" ]; then
  echo "take.sh: $runner is not a program" >&2
  exit 2
fi
runner=$(cd "$(dirname "$runner")" && pwd)/$(basename "$runner")

list=$(grep -v '^[[:space:]]*\(#\|$\)' "$here/shots.txt" | awk -v f="$filter" 'index($1, f) > 0')
[ -n "$list" ] || { echo "take.sh: no shot's name holds '$filter'" >&2; exit 2; }
count=$(printf '%s\n' "$list" | wc -l)
bad=$(printf '%s\n' "$list" | awk 'NF != 5')
[ -z "$bad" ] || { echo "take.sh: shots.txt: a line needs NAME ROOM FRAMES WINDOW INPUT: $bad" >&2; exit 2; }

# OUTDIR is ours to empty only when an earlier take.sh made it.
marker=.vumbly-shots
if [ -e "$outdir" ]; then
  if [ -e "$outdir/$marker" ]; then
    rm -rf "$outdir/traces" "$outdir/logs"
    find "$outdir" -maxdepth 1 -name '*.png' -delete
  elif [ -n "$(ls -A "$outdir")" ]; then
    echo "take.sh: $outdir holds files that take.sh did not make; give an empty or new folder" >&2
    exit 2
  fi
fi
mkdir -p "$outdir/traces" "$outdir/logs"
outdir=$(cd "$outdir" && pwd)
echo "$runner" > "$outdir/$marker"

export VUMBLY_SHOT_RUNNER=$runner VUMBLY_SHOT_OUT=$outdir VUMBLY_SHOT_INPUTS=$here/input
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

take_one() {
  local name=$1 room=$2 frames=$3 window=$4 input=$5
  local save
  save=$(mktemp -d "${TMPDIR:-/tmp}/vumbly-shot.XXXXXX")
  printf '[count]\ncount=30\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n' > "$save/game.ini"
  local args=(--room "$room" --save "$save" --frames "$frames" --seed 1 --window "$window"
              --every "$frames" --screenshot "$VUMBLY_SHOT_OUT/$name.png")
  [ "$input" = - ] || args+=(--input "$VUMBLY_SHOT_INPUTS/$input")
  if "$VUMBLY_SHOT_RUNNER" "${args[@]}" > "$VUMBLY_SHOT_OUT/traces/$name.json" 2> "$VUMBLY_SHOT_OUT/logs/$name.log"; then
    rm -f "$VUMBLY_SHOT_OUT/logs/$name.log"
    echo "  $name"
  else
    rm -f "$VUMBLY_SHOT_OUT/$name.png"
    echo "  $name FAILED (see logs/$name.log)"
  fi
  rm -rf "$save"
}
export -f take_one


echo "taking $count shots with $runner into $outdir"
start=$SECONDS
printf '%s\n' "$list" | xargs -P "${JOBS:-$(nproc)}" -L 1 bash -c 'take_one "$@"' _

missing=0
while read -r name _; do
  [ -s "$outdir/$name.png" ] || missing=$((missing + 1))
done <<< "$list"
rmdir "$outdir/logs" 2>/dev/null || true
echo "took $((count - missing)) of $count shots in $((SECONDS - start)) s"
[ "$missing" -eq 0 ]
