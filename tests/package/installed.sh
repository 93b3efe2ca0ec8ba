#!/usr/bin/env bash
# An installed game never writes into its installation, whoever runs it (this
# test may well run as root, who could). Installs the build into a folder of
# its own, plays a scripted session in a real X server (options saved, the
# table shown, a game started and left) and compares the installation before
# and after; the player's files must be in his own data folder.
#   installed.sh BUILD_DIR CMAKE XPROBE
# Exits 77 (skipped) when no X server for tests is installed.
set -u
build=$(cd "$1" && pwd)
cmake=$2
xprobe=$3
. "$(dirname "$0")/../e2e/lib.sh"
need Xvfb xdotool
begin installed
prefix=$work/prefix
home=$work/home
own=$home/.local/share/quarrow

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install: $(tail "$work/install.log")"
[ -x "$prefix/games/quarrow" ] || fail "no games/quarrow in the installation"
[ -f "$prefix/share/games/quarrow/data/m1.lvl" ] || fail "no caves in share/games/quarrow/data"
mkdir -p "$home"

# Every file and folder of the installation: name, mode, size and contents.
snapshot() {
  (cd "$prefix" && find . -printf '%p %m %s %i %T@\n' | sort && find . -type f -exec md5sum {} + | sort)
}
snapshot >"$work/before"

# The game is run as a player would: only HOME says where his files go. A
# sanitized build's leak checker keeps the suppressions the tests run with.
game() {
  env -i PATH="$PATH" HOME="$home" DISPLAY="${DISPLAY:-}" SDL_AUDIODRIVER=dummy \
    ${LSAN_OPTIONS:+"LSAN_OPTIONS=$LSAN_OPTIONS"} "$prefix/games/quarrow" "$@"
}
game --help >"$work/help.txt" || fail "--help ended with status $?"
grep -q "$own" "$work/help.txt" || fail "--help does not name the player's folder $own: $(cat "$work/help.txt")"
grep -q "$prefix/share/games/quarrow" "$work/help.txt" || fail "--help does not name the installed files"

xserver
click_pause=0.3
# close_by W H X Y: clicks the close button at X, Y until the window is gone.
close_by() {
  for _ in 1 2 3; do
    click "$3" "$4"
    gone "$1" "$2" 3 && return 0
  done
  return 1
}

# open_by W H X Y: clicks the button at X, Y until a window of that size is
# there, prints "id x y". On a busy machine a click that comes just as the
# menu takes the focus back is now and then lost; a player would click again.
open_by() {
  local line
  for _ in 1 2 3; do
    click "$3" "$4"
    line=$(window "$1" "$2" 6) && { echo "$line"; return 0; }
  done
  return 1
}

MENU="794 575"; GAME="794 582"; OPTIONS="217 381"; TABLE="415 240"
game >"$work/game.log" 2>&1 &
gpid=$!
read -r _ mx my < <(window $MENU 20) || fail "no menu"
sleep 0.5
open_by $OPTIONS $((mx + 394)) $((my + 349)) >/dev/null || fail "no options screen"  # Options
read -r _ ox oy < <(settled $OPTIONS) || fail "no options screen"
click $((ox + 111)) $((oy + 287))  # Hard
close_by $OPTIONS $((ox + 112)) $((oy + 349)) || fail "the options screen did not close"
printf '1,1,2\r\n' | cmp -s - "$own/settings.txt" || fail "the settings were not saved in $own: $(od -c "$own/settings.txt" 2>&1)"
echo "settings saved in the player's folder: $(od -An -c "$own/settings.txt" | tr -s ' ')"

open_by $TABLE $((mx + 394)) $((my + 387)) >/dev/null || fail "no high-score table"  # High Scores
read -r _ tx ty < <(settled $TABLE) || fail "no high-score table"
close_by $TABLE $((tx + 208)) $((ty + 221)) || fail "the table did not close"
[ -f "$own/1.sco" ] || fail "the high-score list was not started in $own"

read -r gid gx gy < <(open_by $GAME $((mx + 394)) $((my + 311))) || fail "no game window"  # Start Game
xdotool mousemove $((gx + 700)) $((gy + 300))
sleep 0.5
xdotool keydown Right
sleep 0.5
xdotool keyup Right
"$xprobe" close "$gid"
gone $GAME 10 || fail "the game window did not close"
read -r _ mx my < <(window $MENU 10) || fail "no menu after the game"
sleep 0.5
click $((mx + 394)) $((my + 501))  # Exit
wait "$gpid"
rc=$?
gpid=""
[ "$rc" -eq 0 ] || fail "the game ended with status $rc"

snapshot >"$work/after"
diff "$work/before" "$work/after" || fail "the game changed its installation"
echo "the installation is unchanged; the player's folder holds: $(cd "$own" && ls | tr '\n' ' ')"
echo "PASSED"
