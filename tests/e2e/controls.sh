#!/usr/bin/env bash
# The Controls screen in a real window, by real key presses alone: from the
# menu to the options and on to the Controls screen, "Walk right" given to
# D, saved with the volumes; then a game in which the arrow key that walked
# right does nothing and D walks Tamrek right, as the play field shows and
# the game's replay records.
#   controls.sh BIN_DIR [SHOT_DIR [SCALE]]
# With SHOT_DIR, screenshots of the Controls screen are left there; with
# SCALE (1 to 3) the screen is large enough for the window to open that
# many times larger. Exits 77 (skipped) when no X server for tests is installed.
set -u
bin=$(cd "$1" && pwd)
shots=${2:-}
. "$(dirname "$0")/lib.sh"
scaled "${3:-1}"
need Xvfb xdotool xprop xwininfo import openbox
begin controls
xserver "$screen"
window_manager openbox

# shot NAME: a screenshot of the whole window, with the screen shown in it.
shot() {
  [ -n "$shots" ] || return 0
  sleep 0.5
  local win
  win=$(the_window) || fail "no window for the screenshot $1"
  import -window "${win%% *}" "$shots/$1.png" || fail "no screenshot $1"
}
# cell NAME: the pixels of the play field's cell where Tamrek starts, kept as NAME.
cell() {
  import -window root -crop "$((32 * scale))x$((32 * scale))+$((gx + 288 * scale))+$((gy + 322 * scale))" +repage -depth 8 \
    "rgb:$work/$1.rgb" 2>/dev/null || fail "no picture of the play field"
}
fresh
printf 'music-volume=60\r\nsound-volume=100\r\nfullscreen=0\r\n' >"$work/game/data/options.txt"
# A quiet cave: open floor in a ring of wall, one gem far away, no monsters,
# so that nothing but Tamrek changes the cell he starts on.
level "Quiet Hall" 300 walls:ring gems:3:3:1 >"$work/game/data/m1.lvl"

start
read -r _ _ _ w h < <(screen Main 20) || fail "no menu"
[ "$w $h" = "$((794 * scale)) $((575 * scale))" ] || fail "the menu is ${w}x$h, not at scale $scale"
sleep 0.5
key Down Return   # Options
screen Options >/dev/null || fail "Enter on Options did not open them"
# The caption after the difficulty opens the Controls screen.
key Down Down Down Down Down Down Down
shot "options-$scale"
key Return
screen Controls >/dev/null || fail "no Controls screen after the caption below the difficulty"
shot "controls-$scale"
key Down Down Down Return   # the row of Walk right waits for its key
shot "controls-waiting-$scale"
key d
key Down Return Up          # Swig of ale: Up is Walk up's, so the screen asks
shot "controls-swap-$scale"
key Escape                  # cancel: nothing changes
showing Controls || fail "Esc on the question closed the Controls screen"
key Escape                  # closes the Controls screen
screen_gone Controls || fail "Esc did not close the Controls screen"
showing Options || fail "Esc on the Controls screen closed the options too"
key Escape                  # closes the options, saving them
screen_gone Options || fail "Esc did not close the options"
tr -d '\r' <"$work/game/data/options.txt" | grep -qx 'key-right=D' ||
  fail "options.txt holds $(tr -d '\r' <"$work/game/data/options.txt" | paste -sd' ')"
tr -d '\r' <"$work/game/data/options.txt" | grep -qx 'music-volume=60' || fail "the volume was lost"
grep -q 'key-swig' "$work/game/data/options.txt" && fail "the cancelled swap was kept"
echo "options.txt: $(tr -d '\r' <"$work/game/data/options.txt" | paste -sd' ')"

key Up Return               # Start Game
read -r _ gx gy _ < <(screen Game 20) || fail "no game"
sleep 1.5
cell before
xdotool keydown Right; sleep 0.6; xdotool keyup Right
sleep 0.5
cell old
cmp -s "$work/before.rgb" "$work/old.rgb" || fail "the arrow key given away still walked Tamrek"
key d
sleep 0.6
cell new
cmp -s "$work/before.rgb" "$work/new.rgb" && fail "D did not walk Tamrek"
echo "Right did nothing, D walked Tamrek off his cell"
shot "game-$scale"
key F1
screen Help >/dev/null || fail "F1 did not open the help"
shot "help-$scale"
key Escape
screen_gone Help || fail "Esc did not close the help"
key Escape
screen Leave >/dev/null || fail "Esc did not ask to leave"
shot "leave-$scale"
key Return
screen_gone Game || fail "Enter on the question did not leave the game"
screen Main >/dev/null || fail "no menu after the game"
replay=$(ls "$work"/game/data/replays/*.replay 2>/dev/null | head -n 1)
[ -n "$replay" ] || fail "no replay of the game"
# Actions, not keys: walking right is R, once, from D.
[ "$(grep -c '^keys [0-9]* R$' "$replay")" = 1 ] || fail "the replay holds: $(grep '^keys' "$replay" | paste -sd' ')"
"$work/game/quarrow" --check-replay "$replay" >/dev/null || fail "the replay does not check"
key Escape Return           # Exit
finish
echo "PASSED"
