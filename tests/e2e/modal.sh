#!/usr/bin/env bash
# A modal screen owns the input, in a real window on a bare X server (no
# window manager), where the keys go to the window under the pointer once no
# window holds the focus:
#  - keys that reach the window while the help is open over the game do
#    nothing in the game, then or after the help closes (no swig, no step),
#    and the Space that ends the pause takes no swig either;
#  - an arrow held into the end of a game does nothing in the initials
#    prompt: the initials typed after letting it go are stored.
#   modal.sh BIN_DIR XPROBE
# Exits 77 (skipped) when a tool it needs is not installed.
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool xwininfo
begin modal
xserver 1280x1024

# cave TIME: open floor without monsters as level 1, a gem far away in the
# first row and a mug of ale on Tamrek's start cell (column 10, row 11), so
# that he carries one from the first tick.
cave() { level "Modal Hall" "$1" gems:18:1:1 ale:10:11:1 >"$work/game/data/m1.lvl"; }
start_game() {
  read -r _ mx my _ < <(screen Main 30) || fail "no menu"
  click $((mx + 394)) $((my + 311))  # Start Game
  read -r gid gx gy _ < <(screen Game 15) || fail "no game after Start Game"
}
# Pictures of what the player sees change: Tamrek's row of the play field,
# and the side panel's ale count and swig clock (labels 9 and 3).
grab() {
  "$xprobe" grab "$gx" $((gy + 2 + 320)) 576 32 "$work/$1.row"
  "$xprobe" grab $((gx + 576)) $((gy + 270)) 218 105 "$work/$1.ale"
}
changed() { "$xprobe" diff "$work/$1" "$work/$2"; }
# same_as NAME [SECONDS]: waits (2 s unless told) until the row and the
# panel show again what they showed when grabbed as NAME (the game is drawn
# again once a screen over it closed); fails if they never do.
same_as() {
  for _ in $(seq $((${2:-2} * 10))); do
    grab now
    [ "$(changed "$1.row" now.row)" = 0 ] && [ "$(changed "$1.ale" now.ale)" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}
tap() {
  xdotool keydown "$1"
  sleep 0.08
  xdotool keyup "$1"
  sleep 0.25
}

echo "== keys that reach the window while the help is open"
fresh
cave 300
start
start_game
# The pointer rests on the window, over the play field.
xdotool mousemove $((gx + 100)) $((gy + 100))
sleep 1
grab before
tap F1
screen Help 10 >/dev/null || fail "F1 did not show the help"
# No window holds the focus now: the server sends every key to the window
# under the pointer, the game's, where the help is the topmost screen.
"$xprobe" follow
sleep 0.3
tap Right
tap Right
tap Left
tap Right
showing Help || fail "an arrow closed the help"
showing Game || fail "the game went away under the help"
tap space  # ends the pause
screen_gone Help 3 || fail "Space did not end the pause"
same_as before || {
  grab after
  fail "after the help: $(changed before.row after.row) pixels of Tamrek's row and $(changed before.ale after.ale) of the ale shown changed"
}
sleep 1
grab after
row=$(changed before.row after.row)
ale=$(changed before.ale after.ale)
[ "$row" = 0 ] || fail "Tamrek moved: $row pixels of his row changed"
[ "$ale" = 0 ] || fail "the ale shown changed: $ale pixels (a swig was taken)"
echo "after the help: Tamrek where he stood, the mug still carried"
# The same keys now the help is closed: they are the game's.
tap space
xdotool keydown Right
sleep 0.5
xdotool keyup Right
sleep 1
grab played
row=$(changed after.row played.row)
ale=$(changed after.ale played.ale)
[ "${row%.*}" -gt 150 ] 2>/dev/null || fail "in play Right did not move Tamrek ($row pixels changed)"
[ "${ale%.*}" -gt 20 ] 2>/dev/null || fail "in play Space took no swig ($ale pixels changed)"
echo "in play the same keys walk ($row pixels) and drink ($ale pixels)"
close_box
screen_gone Game 10 || fail "the close box did not end the game"
screen Main 10 >/dev/null || fail "no menu after the close box ended the game"

echo "== an arrow held into the end of a game"
cave 4
start_game
sleep 0.3
xdotool keydown Down  # held through three time-outs; the server repeats it
screen Initials 30 >/dev/null || { xdotool keyup Down; fail "the game did not end in the initials prompt"; }
sleep 1
xdotool keyup Down
sleep 0.3
xdotool type --delay 80 WIN
sleep 0.3
xdotool key Return
screen HighScores 10 >/dev/null || fail "no high-score table after Enter"
grep -q '^0,"1 - Modal Hall","WIN"' "$work/game/data/1.sco" ||
  fail "1.sco does not hold WIN: $(cat "$work/game/data/1.sco")"
echo "1.sco: $(tr -d '\r' <"$work/game/data/1.sco")"
echo "PASSED"
