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
need Xvfb xdotool xwininfo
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

# The game is run as a player would: only HOME says where his files go (the
# trace of its screens tells this script where they are). A sanitized
# build's leak checker keeps the suppressions the tests run with.
game() {
  env -i PATH="$PATH" HOME="$home" DISPLAY="${DISPLAY:-}" SDL_AUDIODRIVER=dummy QUARROW_TRACE=screens \
    ${LSAN_OPTIONS:+"LSAN_OPTIONS=$LSAN_OPTIONS"} "$prefix/games/quarrow" "$@"
}
game --help >"$work/help.txt" || fail "--help ended with status $?"
grep -q "$own" "$work/help.txt" || fail "--help does not name the player's folder $own: $(cat "$work/help.txt")"
grep -q "$prefix/share/games/quarrow" "$work/help.txt" || fail "--help does not name the installed files"

xserver
click_pause=0.3

game >"$work/game.log" 2>&1 &
gpid=$!
read -r _ mx my _ < <(screen Main 20) || fail "no menu"
sleep 0.5
click $((mx + 394)) $((my + 349))  # Options
read -r _ ox oy _ < <(screen Options) || fail "no options screen"
click $((ox + 111)) $((oy + 287))  # Hard
click $((ox + 112)) $((oy + 349))  # Close
screen_gone Options 3 || fail "the options screen did not close"
printf '1,1,2\r\n' | cmp -s - "$own/settings.txt" || fail "the settings were not saved in $own: $(od -c "$own/settings.txt" 2>&1)"
echo "settings saved in the player's folder: $(od -An -c "$own/settings.txt" | tr -s ' ')"

click $((mx + 394)) $((my + 387))  # High Scores
read -r _ tx ty _ < <(screen HighScores) || fail "no high-score table"
click $((tx + 208)) $((ty + 221))  # Close
screen_gone HighScores 3 || fail "the table did not close"
[ -f "$own/1.sco" ] || fail "the high-score list was not started in $own"

click $((mx + 394)) $((my + 311))  # Start Game
read -r _ gx gy _ < <(screen Game) || fail "no game"
xdotool mousemove $((gx + 700)) $((gy + 300))
sleep 0.5
xdotool keydown Right
sleep 0.5
xdotool keyup Right
close_box
screen_gone Game 10 || fail "the close box did not end the game"
read -r _ mx my _ < <(screen Main 10) || fail "no menu after the game"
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
