#!/bin/bash
# The page's cost beside the desktop's, in one run on one machine: the floor
# (a window presenting 400 blits every 20 ms), the desktop's game and its X
# server at rest on the menu and in cave 1, then the page in headless
# chromium (bench/web/cost.js). Needs build/ and build-web/ built, Xvfb,
# xdotool and the floor's pace.cpp (FLOOR, default ../shared/floor).
#   bench/web/cost.sh [SECONDS]
set -eu
cd "$(dirname "$0")/../.."
s=${1:-15}
floor=${FLOOR:-$(cd .. && pwd)/shared/floor}
work=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
game=0
display=:$((80 + RANDOM % 10))
Xvfb $display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display

cpu() {  # cpu PID SECONDS: % of one core
  local hz a b c d t0 t1
  hz=$(getconf CLK_TCK)
  read -r a b < <(awk '{print $14, $15}' /proc/$1/stat); t0=$(date +%s%N)
  sleep "$2"
  read -r c d < <(awk '{print $14, $15}' /proc/$1/stat); t1=$(date +%s%N)
  awk -v u=$((c + d - a - b)) -v hz="$hz" -v dt=$((t1 - t0)) 'BEGIN{printf "%.1f", 100*u/hz/(dt/1e9)}'
}

g++ -O2 -o "$work/pace" "$floor/pace.cpp" $(sdl2-config --cflags --libs)
echo "floor: $("$work/pace" "$s" draw build/bin/gfx/ | sed 's/.*CPU/CPU/')"

mkdir -p "$work/home"
HOME=$work/home QUARROW_TRACE=screens SDL_AUDIODRIVER=dummy build/bin/quarrow 2>"$work/trace" &
game=$!
until grep -q '^shown Main ' "$work/trace"; do sleep 0.1; done
sleep 3
both() {  # the game and the X server over the same seconds
  cpu $game "$s" >"$work/g" & cpu $xvfb "$s" >"$work/x"; wait $!
  wait
  echo "game $(cat "$work/g") % + X server $(cat "$work/x") %"
}
echo "desktop at rest on the menu: $(both)"
xdotool key Return
until grep -q '^shown Game ' "$work/trace"; do sleep 0.1; done
sleep 4
echo "desktop while a game plays (cave 1): $(both)"
kill $game; wait $game 2>/dev/null || true
rm -f build/bin/data/options.txt.tmp
node bench/web/cost.js "$s"
