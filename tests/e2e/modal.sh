#!/usr/bin/env bash
# A modal window owns the input, in a real window on a bare X server (no
# window manager), where the keys go to the window under the pointer once no
# window holds the focus:
#  - keys the server sends to the game window while the help is open do
#    nothing, then or after the help closes (no swig, no step);
#  - an arrow held into the end of a game does nothing in the initials
#    prompt: the initials typed after letting it go are stored.
#   modal.sh BIN_DIR XPROBE
# Exits 77 (skipped) when a tool it needs is not installed.
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool
begin modal
xserver 1280x1024

MENU="794 575"; GAME="794 582"; HELP="798 598"; INITIALS="332 200"; TABLE="415 240"

# cave TIME: open floor without monsters as level 1, a gem far away in the
# first row and a mug of ale on Tamrek's start cell (column 10, row 11), so
# that he carries one from the first tick.
cave() { level "Modal Hall" "$1" gems:18:1:1 ale:10:11:1 >"$work/game/data/m1.lvl"; }
start_game() {
  read -r _ mx my < <(window $MENU 30) || fail "no menu"
  click $((mx + 394)) $((my + 311))  # Start Game
  read -r gid gx gy < <(window $GAME 15) || fail "no game window after Start Game"
}
# Pictures of what the player sees change: Tamrek's row of the play field,
# and the side panel's ale count and swig clock (labels 9 and 3).
grab() {
  "$xprobe" grab "$gx" $((gy + 2 + 320)) 576 32 "$work/$1.row"
  "$xprobe" grab $((gx + 576)) $((gy + 270)) 218 105 "$work/$1.ale"
}
changed() { "$xprobe" diff "$work/$1" "$work/$2"; }
tap() {
  xdotool keydown "$1"
  sleep 0.08
  xdotool keyup "$1"
  sleep 0.25
}

echo "== keys sent to the game window while the help is open"
fresh
cave 300
start
start_game
# The game window to the top-left corner, so that the pointer can rest on
# it beside the help, which opens in the middle of the screen.
xdotool windowmove "$gid" 0 0
sleep 0.5
read -r gid gx gy < <(window $GAME 5) || fail "the game window went away when moved"
[ "$gx" -eq 0 ] && [ "$gy" -eq 0 ] || fail "the game window did not move to the corner ($gx,$gy)"
xdotool mousemove 100 100  # over the play field, outside where the help opens
sleep 0.5
grab before
tap F1
read -r hid hx hy < <(window $HELP 10) || fail "F1 did not show the help"
[ $((hx > 100 && hy > 100)) -eq 1 ] || fail "the help covers the pointer ($hx,$hy)"
# No window holds the focus now: the server sends every key to the game
# window under the pointer.
"$xprobe" follow
sleep 0.3
tap space
tap Right
tap Right
tap space
present $HELP || fail "a key sent to the game window closed the help"
click $((hx + 398)) $((hy + 573))  # Close
gone $HELP 3 || fail "one click on Close did not close the help"
sleep 1
grab after
row=$(changed before.row after.row)
ale=$(changed before.ale after.ale)
[ "$row" = 0 ] || fail "Tamrek moved: $row pixels of his row changed"
[ "$ale" = 0 ] || fail "the ale shown changed: $ale pixels (a swig was taken)"
echo "after the help: Tamrek where he stood, the mug still carried"
# The same keys now the help is closed: they are the game's.
xdotool mousemove 100 100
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
xdotool windowclose "$gid"
window $MENU 10 >/dev/null || fail "no menu after the game window was closed"

echo "== an arrow held into the end of a game"
cave 4
xdotool mousemove 1275 1020  # off every window
start_game
sleep 0.3
xdotool keydown Down  # held through three time-outs; the server repeats it
window $INITIALS 30 >/dev/null || { xdotool keyup Down; fail "the game did not end in the initials prompt"; }
sleep 1
xdotool keyup Down
sleep 0.3
xdotool type --delay 80 WIN
sleep 0.3
xdotool key Return
window $TABLE 10 >/dev/null || fail "no high-score table after Enter"
grep -q '^0,"1 - Modal Hall","WIN"' "$work/game/data/1.sco" ||
  fail "1.sco does not hold WIN: $(cat "$work/game/data/1.sco")"
echo "1.sco: $(tr -d '\r' <"$work/game/data/1.sco")"
echo "PASSED"
