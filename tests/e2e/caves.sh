#!/usr/bin/env bash
# End to end in a real window under a window manager, as a player who never
# opens a terminal: from the menu's Caves screen a pack is made in the cave
# editor, played and lost, played again on "Easy" and won with a better
# score, and that game watched again from the pack's own table. Then the pack
# folder and the replay go to another player, whose desktop opens them with
# the game: the pack is added to their caves and the replay plays; a third
# player without the pack is told which caves the replay needs.
#   caves.sh BIN_DIR XPROBE [WM]
# Exits 77 (skipped) when no X server for tests is installed.
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
wm=${3:-openbox}
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool import xprop xwininfo "$wm"
begin e2e-caves
xserver
window_manager "$wm"
context=$wm
click_pause=0.3

# The game's folders, and a home of its own for each player.
fresh 0,0,2  # "Hard"
mkdir -p "$work/ann" "$work/bea" "$work/cy"
# start_as HOME ARGS...: the game as that player starts it.
start_as() {
  local home=$1
  shift
  HOME="$home" XDG_DATA_HOME="$home/.local/share" start "$@"
}
# hold KEY SECONDS: the key held down as a player's finger would.
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.1
}
# initials: the game has ended in the initials box; what its heading says
# goes into $heading, then one click on "OK" keeps the score and the table opens.
initials() {
  local ix iy
  read -r _ ix iy _ < <(screen Initials 60) || fail "the game did not end in the initials box"
  sleep 0.3
  heading=$(heading_says "$ix" "$iy")
  click $((ix + 278)) $((iy + 177))  # OK
  screen_gone Initials 3 || fail "one click on OK did not close the initials box"
  screen HighScores 5 >/dev/null || fail "no high-score table after OK in the initials box"
}
# win: the pack's one cave is played to its portal: up to the ruby, then
# round the corners (the key gem lies in one of them and the portal opens in
# the opposite one, which the round then passes).
win() {
  local gx gy
  read -r _ gx gy _ < <(screen Game) || fail "no game"
  xdotool mousemove $((gx + 700)) $((gy + 300))
  sleep 1
  hold Up 4
  for key in Left Right Down Left Up Right Down Left; do
    hold $key 5.8
    showing Initials && break
  done
}

ann=$work/ann
pack=$ann/.local/share/quarrow/caves/e2epack

echo "== a new pack from the Caves screen"
start_as "$ann"
read -r _ mx my _ < <(screen Main 15) || fail "no menu"
screen_gone Splash 5 || fail "the start-up picture stayed"
click $((mx + 394)) $((my + 264))  # the plate above the buttons
read -r _ cx cy _ < <(screen Caves) || fail "no Caves screen after a click on the menu's plate"
click $((cx + 270)) $((cy + 275))  # New Pack
read -r _ nx ny _ < <(screen PackName) || fail "no box for the new pack's name"
xdotool mousemove $((nx + 180)) $((ny + 90))
sleep 0.3
xdotool type --delay 50 "e2epack"
xdotool key Tab
xdotool type --delay 50 "Tester"
xdotool key Return
read -r _ ex ey _ < <(screen Editor) || fail "no editor on the new pack"
screen_gone PackName 3 || fail "the box for the new pack's name stayed over the editor"
title=$(titled '^Quarrow cave editor - e2epack: cave 1 of 1$') || fail "the editor is not on the pack's first cave: $title"
[ -f "$pack/m1.lvl" ] && [ "$(cat "$pack/pack.txt")" = "$(printf 'e2epack\nTester')" ] ||
  fail "the pack was not made: $(ls -la "$pack" 2>&1)"

# A ruby three cells above Tamrek's start, and the shortest time: ten clock
# units, four seconds, on "Hard".
click $((ex + 584 + 2 * 41 + 20)) $((ey + 22 + 20))  # the ruby in the palette
click $((ex + 9 * 32 + 16)) $((ey + 2 + 7 * 32 + 16))  # cell (10, 8)
xdotool mousemove $((ex + 642)) $((ey + 241))        # the time's "<"
sleep 0.3
for _ in $(seq 25); do xdotool click 1; sleep 0.05; done
xdotool key ctrl+s
sleep 0.5
sed -n 5p "$pack/m1.lvl" | tr -d '\r' | grep -qx 50 || fail "the time was not saved as 50: $(sed -n 5p "$pack/m1.lvl")"
sed -n 37p "$pack/m1.lvl" | grep -q '^0,0,0,0,0,0,0,0,0,1,' || fail "the ruby was not saved at (10, 8): $(sed -n 37p "$pack/m1.lvl")"

# F5 tries the cave: the game shows the cave, not a black field.
xdotool key F5
read -r _ gx gy _ < <(screen Game) || fail "F5 started no game"
screen_gone Editor 3 || fail "the editor stayed in sight over the try"
title=$(titled '^Quarrow [0-9.]*$') || fail "the window's title is not the game's in the try: $title"
sleep 1
shown=$(field_drawn "$gx" $((gy + 2)))
echo "the tried cave covers ${shown}% of the play field"
[ "$shown" -ge 50 ] || fail "the tried cave is not drawn: ${shown}% of the field is not black"
close_box
screen_gone Game 5 || fail "the close box did not end the try"
screen Editor 5 >/dev/null || fail "the editor did not come back after the try"
title=$(titled 'cave editor') || fail "the window's title is not the editor's after the try: $title"
[ ! -e "$pack/1.sco" ] || fail "the try kept a score: $(cat "$pack/1.sco")"
[ ! -e "$pack/replays" ] || fail "the try kept a replay: $(ls "$pack/replays")"

echo "== back on the Caves screen, the pack played and lost on Hard"
close_box
screen_gone Editor 5 || fail "the close box did not close the editor"
read -r _ cx cy _ < <(screen Caves) || fail "the editor did not close back to the Caves screen"
xdotool mousemove $((cx + 270)) $((cy + 150))
sleep 0.3
xdotool key Return  # the pack is the chosen row
screen Game 15 >/dev/null || fail "Enter on the pack's row did not play it"
hold Up 2  # the ruby: 5 points; then the clock ends every life
initials
echo "the initials box after the loss says: $heading"
[ "$heading" = "GAME OVER" ] || fail "the box after the loss says: $heading"
grep -q '^5,"1 - New Cave","AAA"' "$pack/1.sco" || fail "the pack's 1.sco does not hold the lost game: $(cat "$pack/1.sco")"
screen HighScores 2 >/dev/null || fail "no table"
close_box
screen_gone HighScores 5 || fail "the close box did not close the table"

echo "== Easy in the options, the pack won with a better score"
read -r _ mx my _ < <(screen Main) || fail "no menu after the table"
click $((mx + 394)) $((my + 349))  # Options
read -r _ ox oy _ < <(screen Options) || fail "no options"
click $((ox + 72)) $((oy + 233))   # Easy
click $((ox + 112)) $((oy + 349))  # Close
screen_gone Options 5 || fail "the options did not close"
read -r _ mx my _ < <(screen Main) || fail "no menu after the options"
click $((mx + 394)) $((my + 311))  # Start Game: the pack, as chosen
win
initials
echo "the initials box after the win says: $heading"
[ "$heading" = "Congratulations!" ] || fail "the box after the win says: $heading"
sed -n 2p "$pack/1.sco" | grep -q '^10,"1 - New Cave","AAA"' || fail "the won game is not the pack's second line: $(cat "$pack/1.sco")"
[ ! -s "$work/game/data/1.sco" ] || fail "the shipped caves' 1.sco was written: $(cat "$work/game/data/1.sco")"
replays=("$pack"/replays/*.replay)
[ "${#replays[@]}" = 2 ] || fail "the pack's replays folder does not hold both games: $(ls "$pack/replays" 2>&1)"
best=$(ls "$pack"/replays/*_10_L1.replay) || fail "no replay of the won game"
grep -qx 'pack e2epack 1' "$best" || fail "the replay does not name its pack: $(sed -n 7p "$best")"

echo "== the won game watched again from the pack's table"
read -r _ tx ty _ < <(screen HighScores) || fail "no table"
xdotool mousemove $((tx + 208)) $((ty + 100))
sleep 0.3
xdotool key Tab
sleep 0.2
xdotool key Return
read -r _ gx gy _ < <(screen Game 10) || fail "Enter on the row did not play the replay"
sleep 1
shown=$(field_drawn "$gx" $((gy + 2)))
[ "$shown" -ge 50 ] || fail "the replay's cave is not drawn: ${shown}%"
xdotool key plus plus  # 4x
screen_gone Game 60 || fail "the replay did not end"
screen HighScores 5 >/dev/null || fail "the table was not there after the replay"
close_box
screen_gone HighScores 5 || fail "the close box did not close the table"
screen Main 10 >/dev/null || fail "no menu after the table"
close_box
finish

echo "== another player opens the pack's folder and the replay"
# As a zip would bring it: the pack's folder, which holds its own scores
# and replays too.
mkdir -p "$work/sent"
cp -r "$pack" "$work/sent/"
cp "$best" "$work/game.replay"
start_as "$work/bea" "$work/sent/e2epack"
read -r _ ax ay _ < <(screen AddPack) || fail "no question whether to add the pack"
xdotool mousemove $((ax + 300)) $((ay + 100))
sleep 0.3
xdotool key Return  # "Add" has the focus
screen Caves >/dev/null || fail "no Caves screen after the pack was added"
screen_gone AddPack 3 || fail "the question stayed over the Caves screen"
added=$work/bea/.local/share/quarrow/caves/e2epack
cmp -s "$added/m1.lvl" "$pack/m1.lvl" || fail "the added pack's cave is not the sent one: $(ls -la "$added" 2>&1)"
[ ! -e "$added/1.sco" ] && [ ! -e "$added/replays" ] || fail "the sender's scores or replays came along"
xdotool key Escape
screen_gone Caves 5 || fail "Esc did not close the Caves screen"
screen Main >/dev/null || fail "no menu under the Caves screen"
close_box
finish
start_as "$work/bea" "$work/game.replay"
read -r _ gx gy _ < <(screen Game) || fail "the replay file did not open the game"
title=$(titled replay) || fail "the window's title names no replay: $title"
sleep 1
shown=$(field_drawn "$gx" $((gy + 2)))
[ "$shown" -ge 50 ] || fail "the sent replay's cave is not drawn: ${shown}%"
xdotool mousemove $((gx + 700)) $((gy + 300))
sleep 0.3
xdotool key Escape
finish

echo "== a player without the pack is told what the replay needs"
start_as "$work/cy" "$work/game.replay"
read -r _ bx by bw bh < <(screen MsgBox 15) || fail "no message for a replay of a pack this player lacks"
showing Game && fail "a game opened without the pack"
xdotool mousemove $((bx + bw / 2)) $((by + bh - 25))
sleep 0.3
xdotool click 1
finish 10 1
echo "PASSED"
