#!/usr/bin/env bash
# Without a mouse, in a real window: the real game under Xvfb with a window
# manager, played from start-up to a finished game, the high-score table and
# Exit with the keyboard alone (xdotool keys, never a click); then the same
# way with a game pad made in software (SDL's virtual pad, driven by
# padplay, which is the game itself with a pad plugged in).
#   keys.sh BIN_DIR PADPLAY [SHOT_DIR [SCALE]]
# With SHOT_DIR, screenshots of the focus frame on the menu, the options and
# the initials prompt are left there; with SCALE (1 to 3) the screen is
# large enough for the window to open that many times larger. Exits 77
# (skipped) when no X server for tests is installed.
set -u
bin=$(cd "$1" && pwd)
padplay=$2
shots=${3:-}
. "$(dirname "$0")/lib.sh"
scaled "${4:-1}"
need Xvfb xdotool xprop xwininfo import openbox
begin keys
# With the window manager players have.
xserver "$screen"
window_manager openbox

shot() {
  [ -n "$shots" ] || return 0
  sleep 0.3
  import -window root "$shots/$1.png" || fail "no screenshot $1"
}

# A fresh copy of the game's folders, music and sounds on, and more games
# in the table than it shows at once, so that its keys scroll it.
fresh_scored() {
  fresh 1,1,1
  for i in $(seq 30); do printf '%d,"%d - Cave","ABC"\r\n' $((i * 10)) "$i"; done >"$work/game/data/1.sco"
  cp "$work/game/data/1.sco" "$work/scores-before"
}
# A first cave whose clock runs out within one clock unit, life after life:
# the game ends by itself. Not 0: the count of ticks towards the next unit
# goes on from the game before, so a clock that starts at 0 can be counted
# past 0 at once and never run out.
no_time() { level "No Time" 1 'gems:18:*:1' >"$work/game/data/m1.lvl"; }

echo "== the keyboard alone"
fresh_scored
start
screen Main 20 >/dev/null || fail "no menu"
sleep 0.5
shot menu-focus
key Down  # the focus to Options; it stays there while the options come and go
# One change to the options a step: Enter opens them (the focus starts on the
# music), the keys, then Esc, which closes and saves as the close button
# does; the files must show the step's own change at once. (The keys go in
# the order sent, so the step waits only for the screens.)
#   what|keys|settings.txt begins|options.txt lines
while IFS='|' read -r -u 3 what keys settings options; do
  xdotool key Return
  screen Options >/dev/null || fail "$what: Enter on the menu did not open the options"
  [ -n "${shot_taken:-}" ] || { shot options-focus; shot_taken=1; }
  xdotool key --delay 80 $keys Escape
  screen_gone Options || fail "$what: Esc did not close the options"
  grep -q "^$settings" "$work/game/data/settings.txt" ||
    fail "$what ($keys): settings.txt holds $(cat -A "$work/game/data/settings.txt")"
  for line in $options; do
    tr -d '\r' <"$work/game/data/options.txt" | grep -qx "$line" ||
      fail "$what ($keys): options.txt holds $(tr -d '\r' <"$work/game/data/options.txt" | paste -sd' '), not $line"
  done
  echo "$what: settings $(tr -d '\r' <"$work/game/data/settings.txt"), $(tr -d '\r' <"$work/game/data/options.txt" | paste -sd' ')"
done 3<<'STEPS'
music off|Right|0,1,1|music-volume=100 sound-volume=100
music at 80 %|Down Left Left|0,1,1|music-volume=80 sound-volume=100
sound down and up, no louder than 100 %|Down Down Down Left Right Right|0,1,1|music-volume=80 sound-volume=100
"Normal" when chosen already|Down Down Down Down Down space|0,1,1|
"Hard"|Down Down Down Down Down Down Return|0,1,2|
"Normal" again|Down Down Down Down Down Return|0,1,1|
STEPS

# view NAME: the table's pixels, kept as NAME.
view() { import -window root -crop "${tw}x$th+$tx+$ty" +repage -depth 8 "rgb:$work/$1.rgb" 2>/dev/null || fail "no picture of the table"; }
key Tab Return   # High Scores
read -r _ tx ty tw th < <(screen HighScores) || fail "Tab and Enter did not open the table"
sleep 0.3
view top
key Down
view down
cmp -s "$work/top.rgb" "$work/down.rgb" && fail "Down did not scroll the table"
key Next
view next
cmp -s "$work/down.rgb" "$work/next.rgb" && fail "Page Down did not scroll the table"
cmp -s "$work/top.rgb" "$work/next.rgb" && fail "Page Down scrolled the table back to its top"
# A page up from there is a page back: where Down had left it.
key Prior
view prior
cmp -s "$work/down.rgb" "$work/prior.rgb" || fail "Page Up after Page Down did not come back to where Down had left the table"
echo "the table scrolled by Down, then a page down and a page back up"
key Escape
screen_gone HighScores || fail "Esc did not close the table"
key Down space   # Help
screen Help >/dev/null || fail "Down and Space did not open the help"
key Escape
screen_gone Help || fail "Esc did not close the help"

key shift+Tab shift+Tab shift+Tab Return  # back up to Start Game
screen Game 20 >/dev/null || fail "no game after Start Game"
sleep 1
key Escape
screen Leave >/dev/null || fail "Esc in play did not ask to leave"
shot leave-question
key n
screen_gone Leave || fail "N did not close the question"
showing Game || fail "the game did not go on after N"
key p
screen Help >/dev/null || fail "P did not pause with the help"
key p
screen_gone Help || fail "P did not end the pause"
key Escape
screen Leave >/dev/null || fail "Esc did not ask again"
key Return
screen_gone Game || fail "Enter on the question did not leave the game"
screen_gone Leave || fail "the question stayed"
screen Main >/dev/null || fail "no menu after leaving the game"
cmp -s "$work/scores-before" "$work/game/data/1.sco" || fail "leaving a game kept a score: $(tail -n 2 "$work/game/data/1.sco")"

no_time
key Return       # a fresh menu starts on Start Game
screen Game 20 >/dev/null || fail "no game for the cave without time"
shot no-time-game
screen Initials 20 >/dev/null || fail "the game did not end in the initials prompt"
shot initials-focus
xdotool type --delay 80 KEY
key Return
screen HighScores >/dev/null || fail "no table after Enter on the initials"
[ "$(tail -n 1 "$work/game/data/1.sco")" = "$(printf '0,"1 - No Time","KEY"\r')" ] ||
  fail "1.sco ends: $(tail -n 2 "$work/game/data/1.sco" | cat -A)"
echo "1.sco ends: $(tail -n 1 "$work/game/data/1.sco")"
key Return       # the table's close button has the focus
screen_gone HighScores || fail "Enter did not close the table"
screen Main >/dev/null || fail "no menu after the table"
key Escape Return  # Esc goes to Exit
finish
echo "exit status 0"

echo "== a game pad alone"
fresh_scored
cp "$padplay" "$work/game/padplay"
(cd "$work/game" && SDL_AUDIODRIVER=dummy QUARROW_TRACE=screens exec ./padplay >"$work/game.log" 2>&1) &
gpid=$!
finish 120
grep -vE '^(shown|moved|hidden|closed) ' "$work/game.log"
[ "$(tail -n 1 "$work/game/data/1.sco")" = "$(printf '0,"1 - No Time","AAA"\r')" ] ||
  fail "1.sco after the pad ends: $(tail -n 2 "$work/game/data/1.sco" | cat -A)"
grep -q '^sound-volume=70' "$work/game/data/options.txt" || fail "options.txt after the pad: $(cat "$work/game/data/options.txt")"
echo "PASSED"
