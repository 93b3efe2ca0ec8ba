#!/usr/bin/env bash
# End to end in a real window: starts the real game in a fresh copy of its
# folders under Xvfb and plays it with real clicks and keys (xdotool).
#   e2e.sh BIN_DIR XPROBE
# Exits 77 (skipped) when no X server for tests is installed.
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
for tool in Xvfb xdotool import compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done

work=$(mktemp -d /tmp/quarrow-e2e.XXXXXX)
xpid=""
gpid=""
# The game goes before its X server, so that no game is left behind without one.
stop_game() {
  [ -n "$gpid" ] || return 0
  kill "$gpid" 2>/dev/null
  for _ in $(seq 20); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$gpid" 2>/dev/null
  wait "$gpid" 2>/dev/null
  gpid=""
}
cleanup() {
  stop_game
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  [ -f "$work/game.log" ] && sed -n 1,20p "$work/game.log"
  import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "${TMPDIR:-/tmp}/quarrow-e2e-failure.png" &&
    echo "screenshot: ${TMPDIR:-/tmp}/quarrow-e2e-failure.png"
  exit 1
}

# An X server of our own on a free display number; a display that does not
# come up (a number just let go by another server) is skipped.
n=90
for _ in 1 2 3 4 5; do
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xpid=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do "$xprobe" list >/dev/null 2>&1 && break 2; sleep 0.1; done
  kill "$xpid" 2>/dev/null
  xpid=""
  n=$((n + 1))
done
[ -n "$xpid" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# window W H [SECONDS]: waits for a mapped window of that size, prints "id x y".
window() {
  local w=$1 h=$2 t=${3:-15} line
  for _ in $(seq $((t * 10))); do
    line=$("$xprobe" list | awk -v w="$w" -v h="$h" '$4 == w && $5 == h { print $1, $2, $3; exit }')
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  return 1
}
# settled W H: waits until the window of that size stays put, prints "id x y".
settled() {
  local a b
  a=$(window "$1" "$2" 10) || return 1
  for _ in $(seq 20); do
    sleep 0.3
    b=$(window "$1" "$2" 2) || return 1
    [ "$a" = "$b" ] && { echo "$b"; return 0; }
    a=$b
  done
  echo "$b"
}
# gone W H [SECONDS]: waits until no window of that size is mapped.
gone() {
  local w=$1 h=$2 t=${3:-10}
  for _ in $(seq $((t * 10))); do
    "$xprobe" list | awk -v w="$w" -v h="$h" '$4 == w && $5 == h { found = 1 } END { exit !found }' || return 0
    sleep 0.1
  done
  return 1
}
# The pointer rests on the window a moment before the click, as a hand's would,
# so that the click belongs to the window under it.
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
}

# close_by W H X Y: clicks the close button at X, Y until the window of that
# size is gone. Without a window manager a click that comes right after a
# window appeared is now and then credited to the window below it; a player
# would simply click again.
close_by() {
  for _ in 1 2 3; do
    click "$3" "$4"
    gone "$1" "$2" 3 && return 0
  done
  return 1
}

# A fresh copy of the game's folders: its own settings and an empty table.
fresh() {
  rm -rf "$work/game"
  mkdir -p "$work/game/data"
  cp "$bin/quarrow" "$work/game/"
  ln -s "$bin/gfx" "$work/game/gfx"
  ln -s "$bin/SOMU" "$work/game/SOMU"
  cp "$bin"/data/m*.lvl "$work/game/data/"
  printf '0,0,1\r\n' >"$work/game/data/settings.txt"
  : >"$work/game/data/1.sco"
}
start() {
  (cd "$work/game" && SDL_AUDIODRIVER=dummy exec ./quarrow >"$work/game.log" 2>&1) &
  gpid=$!
}
finish() {
  local rc
  wait "$gpid"
  rc=$?
  gpid=""
  [ "$rc" -eq 0 ] || fail "the game ended with status $rc"
}

# Sizes of the windows, in pixels.
SPLASH="798 598"; MENU="794 575"; GAME="794 582"; HELP="798 598"; INITIALS="332 200"; TABLE="415 240"

echo "== a game played by hand"
fresh
start
window $SPLASH 10 >/dev/null || fail "no start-up picture"
read -r _ mx my < <(window $MENU 15) || fail "the menu did not follow the start-up picture"
gone $SPLASH 5 || fail "the start-up picture stayed"
click $((mx + 394)) $((my + 311))  # Start Game
read -r gid gx gy < <(window $GAME 15) || fail "no game window after Start Game"
xdotool mousemove $((gx + 700)) $((gy + 300))  # keys go to the window under the pointer
sleep 1
import -window root -crop 96x32+$((gx + 288 - 32))+$((gy + 2 + 320)) "$work/before.png"
xdotool keydown Right
sleep 0.5
xdotool keyup Right
sleep 0.6
import -window root -crop 96x32+$((gx + 288 - 32))+$((gy + 2 + 320)) "$work/after.png"
moved=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 | cut -d' ' -f1)
[ "${moved%.*}" -gt 150 ] 2>/dev/null || fail "Tamrek's pixels did not move ($moved pixels changed)"
echo "Tamrek walked: $moved pixels changed"
xdotool keydown F1
sleep 0.15
xdotool keyup F1
read -r _ hx hy < <(settled $HELP) || fail "F1 did not show the help window"
close_by $HELP $((hx + 398)) $((hy + 573)) || fail "the help window did not close"
"$xprobe" close "$gid"
gone $GAME 10 || fail "the game window did not close"
read -r _ mx my < <(window $MENU 10) || fail "no menu after the game window closed"
click $((mx + 394)) $((my + 501))  # Exit
finish
echo "exit status 0"

echo "== a game that ends by itself"
fresh
{
  printf 'No Time\n1\nhall.mid\n1\n0\n0\n0\n0\n0\nWalls\n'
  for r in $(seq 18); do printf '0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n'; done
  printf 'Gems\n'
  for r in $(seq 18); do printf '0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n'; done
  printf 'Ale\n'
  for r in $(seq 18); do printf '0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n'; done
} >"$work/game/data/m1.lvl"
start
read -r _ mx my < <(window $MENU 15) || fail "no menu"
click $((mx + 394)) $((my + 311))
read -r _ ix iy < <(window $INITIALS 20) || fail "the game did not end in the initials prompt"
xdotool mousemove $((ix + 166)) $((iy + 100))
sleep 0.3
xdotool key Return
# The table moves up a little once it is shown.
read -r _ tx ty < <(settled $TABLE) || fail "no high-score table after Enter"
grep -q '^0,"1 - No Time","AAA"' "$work/game/data/1.sco" || fail "1.sco does not hold the new line: $(cat "$work/game/data/1.sco")"
echo "1.sco: $(head -c 200 "$work/game/data/1.sco")"
close_by $TABLE $((tx + 208)) $((ty + 221)) || fail "the table did not close"
read -r _ mx my < <(window $MENU 10) || fail "no menu after the table"
click $((mx + 394)) $((my + 501))
finish
echo "PASSED"
