#!/usr/bin/env bash
# End to end in a real window: a game played with real keys (xdotool) ends,
# its replay appears in data/replays/, --check-replay reports the score and
# level that the high-score table holds, and Enter on the table's row plays
# the game again in the window.
#   e2e_replay.sh BIN_DIR XPROBE
# Exits 77 (skipped) when no X server for tests is installed.
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool xwininfo import
begin e2e-replay
xserver
click_pause=0.3

# A cave of open floor with one gem right beside Tamrek's start and a short
# clock: a step right takes the gem, and the clock then ends every life.
fresh
level "Short Fuse" 8 gems:11:11:2 >"$work/game/data/m1.lvl"

echo "== a game played with real keys"
start
read -r _ mx my _ < <(screen Main 15) || fail "no menu"
screen_gone Splash 5 || fail "the start-up picture stayed"
click $((mx + 394)) $((my + 311))  # Start Game
read -r _ gx gy _ < <(screen Game 15) || fail "no game after Start Game"
xdotool mousemove $((gx + 700)) $((gy + 300))
sleep 0.3
xdotool keydown Right
sleep 0.25
xdotool keyup Right
read -r _ ix iy _ < <(screen Initials 40) || fail "the game did not end in the initials prompt"
xdotool mousemove $((ix + 166)) $((iy + 100))
sleep 0.3
xdotool key Return
read -r _ tx ty _ < <(screen HighScores) || fail "no high-score table after Enter"
# QUARROW_E2E_SHOT=FILE keeps a picture of the table with its marked row.
[ -n "${QUARROW_E2E_SHOT:-}" ] && import -window root -crop 415x240+"$tx"+"$ty" "$QUARROW_E2E_SHOT"
line=$(head -n 1 "$work/game/data/1.sco" | tr -d '\r')
echo "1.sco: $line"
score=${line%%,*}
level=$(echo "$line" | sed -n 's/^[^,]*,"\([0-9-]*\) - .*/\1/p')
[ "$score" = 5 ] || fail "the gem beside Tamrek was not taken: $line"

replays=("$work"/game/data/replays/*.replay)
[ "${#replays[@]}" = 1 ] && [ -f "${replays[0]}" ] || fail "no single replay in data/replays/: $(ls "$work/game/data/replays" 2>&1)"
echo "replay: $(basename "${replays[0]}") ($(wc -c <"${replays[0]}") bytes)"
checked=$(cd "$work/game" && ./quarrow --check-replay "${replays[0]}" 2>"$work/check.err") || fail "--check-replay failed: $(cat "$work/check.err")"
echo "checked: $checked"
[ -s "$work/check.err" ] && fail "--check-replay found the game ending elsewhere: $(cat "$work/check.err")"
case "$checked" in
  "score=$score level=$level lives=0 "*) ;;
  *) fail "--check-replay says '$checked', the table '$score' on level '$level'" ;;
esac

echo "== the game watched again from the table"
# Tab takes the focus from the close button to the rows, where the newest
# is chosen: Enter plays it in the game screen, which closes by itself where
# the recording ended; the table is there again.
xdotool mousemove $((tx + 208)) $((ty + 100))
sleep 0.3
xdotool key Tab
sleep 0.2
xdotool key Return
screen Game 10 >/dev/null || fail "Enter on the row did not play the replay"
title=$(titled replay) || fail "the window's title names no replay: $title"
screen_gone Game 60 || fail "the replay did not end"
screen HighScores 5 >/dev/null || fail "the table was not there after the replay"
[ "$(ls "$work/game/data/replays" | grep -c '\.replay$')" = 1 ] || fail "watching kept a replay of its own"
# The program ends by the window's close box: it closes the table, then ends on the menu.
close_box
screen_gone HighScores 5 || fail "the close box did not close the table"
screen Main 10 >/dev/null || fail "no menu after the table"
close_box
finish
echo "PASSED"
