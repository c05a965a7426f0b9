#!/usr/bin/env bash
# desktop_load.sh GAME [ROOM ...]
#
# The desktop game's load without a GPU: starts GAME (a built `vumbly`) under a virtual X display
# (Xvfb, xdotool), once a room (`vumbly --room ROOM`, with a save of a player who has finished the
# game and the tutorial), sets its window to 576 x 1024 (WINDOW="W H" for another size), lets it
# settle, and prints its processor use in percent of one core and its resident memory (now and
# at its peak) over a measured stretch. Without rooms: the title, a level select, the credits,
# the first tutorial room, levels 1, 52, 70 and 61, and the ending.
#   SETTLE (seconds before measuring, 6), SPAN (seconds measured, 10), DISP (the display, :77)
# Figures vary by a few points from run to run; run a room several times.
set -euo pipefail
[ $# -ge 1 ] && [ -x "$1" ] || { echo "usage: desktop_load.sh GAME [ROOM ...]" >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "desktop_load.sh needs $tool (Debian: xvfb, xdotool)" >&2; exit 2; }
done
game=$1; shift
rooms=("$@")
[ ${#rooms[@]} -gt 0 ] || rooms=(rm_start rm_level_select3 rm_developer room46 room45 room72 room67 room80 room_end)
settle=${SETTLE:-6} span=${SPAN:-10} disp=${DISP:-:77}
Xvfb "$disp" -screen 0 1280x1400x24 >/dev/null 2>&1 & xpid=$!
trap 'kill $xpid 2>/dev/null; wait $xpid 2>/dev/null' EXIT
sleep 1
kill -0 $xpid 2>/dev/null || { echo "Xvfb $disp did not start (another server on it?)" >&2; exit 2; }
hz=$(getconf CLK_TCK)
printf '%-18s %8s %8s %8s %10s\n' room cpu% rss_mb peak_mb window
for room in "${rooms[@]}"; do
  home=$(mktemp -d)
  mkdir -p "$home/vumbly"
  printf '[count]\ncount=71\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n[mian_tut]\nmian_tut=1\n[rating]\nrating=1\n' > "$home/vumbly/game.ini"
  DISPLAY=$disp SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$home "$game" --room "$room" > "$home/log" 2>&1 & gpid=$!
  sleep "$settle"
  if ! kill -0 $gpid 2>/dev/null; then echo "$room: the game ended early"; cat "$home/log"; continue; fi
  # the window at WxH (576 x 1024 unless WINDOW says otherwise; the game first fits the
  # desktop's height), checked before anything is measured
  wid=""
  for _ in $(seq 50); do
    wid=$(DISPLAY=$disp xdotool search --onlyvisible --pid $gpid 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  [ -n "$wid" ] || { echo "$room: no window found"; kill $gpid; continue; }
  DISPLAY=$disp xdotool windowsize --sync "$wid" ${WINDOW:-576 1024} 2>/dev/null || true
  geom=$(DISPLAY=$disp xdotool getwindowgeometry "$wid" | awk '/Geometry/{print $2}')
  sleep 2
  t0=$(awk '{print $14+$15}' /proc/$gpid/stat)
  sleep "$span"
  t1=$(awk '{print $14+$15}' /proc/$gpid/stat)
  rss=$(awk '/VmRSS/{print $2}' /proc/$gpid/status)
  peak=$(awk '/VmHWM/{print $2}' /proc/$gpid/status)
  cpu=$(awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$span" 'BEGIN { printf "%.1f", (b - a) * 100 / (hz * s) }')
  printf '%-18s %8s %8s %8s %10s\n' "$room" "$cpu" "$((rss/1024))" "$((peak/1024))" "$geom"
  kill $gpid; wait $gpid 2>/dev/null || true
  grep -i -m2 'draw' "$home/log" | sed 's/^/    log: /' || true
  rm -rf "$home"
done
