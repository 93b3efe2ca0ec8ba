#!/usr/bin/env bash
# End to end in a real window: a cave is made in the cave editor with real
# clicks, a drag and keys, tried with F5 (the game shows the cave),
# saved as a pack, and the pack is played with --caves to the end: its gem,
# key gem and portal taken, the game won (the initials box says so), and the
# score found in the pack's own high-score file.
#   editor.sh BIN_DIR XPROBE
# Exits 77 (skipped) when no X server for tests is installed.
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool xwininfo import
begin e2e-editor
xserver
# hold KEY SECONDS: the key held down as a player's finger would.
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.1
}

# The game's folders, and a home of its own for the player's files and packs.
fresh
mkdir -p "$work/home"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"

cell_x() { echo $((ex + ($1 - 1) * 32 + 16)); }
cell_y() { echo $((ey + 2 + ($1 - 1) * 32 + 16)); }
tool() {  # tool INDEX: a click on the palette
  click $((ex + 584 + ($1 % 5) * 41 + 20)) $((ey + 22 + ($1 / 5) * 41 + 20))
}

echo "== a cave made in the editor"
start --edit
read -r _ ex ey _ < <(screen Editor) || fail "no editor"
xdotool mousemove $((ex + 300)) $((ey + 300))
sleep 0.5
tool 2  # ruby
click "$(cell_x 10)" "$(cell_y 2)"
# A wall drawn with a drag, out of Tamrek's way.
tool 0
xdotool mousemove "$(cell_x 4)" "$(cell_y 14)"
sleep 0.3
xdotool mousedown 1
for c in 5 6 7 8; do xdotool mousemove "$(cell_x $c)" "$(cell_y 14)"; sleep 0.1; done
xdotool mouseup 1
# A mug of ale by keys: the cursor, left by the drag on (8, 14), two right
# and one down; 7 chooses the seventh tool, Space puts it there.
xdotool mousemove "$(cell_x 12)" "$(cell_y 8)"
sleep 0.3
xdotool key Right Right Down 7 space
sleep 0.5
import -window root -crop 794x582+"$ex"+"$ey" "$work/editor.png"

echo "== the cave tried with F5"
# The game takes the editor's place in the window, and the window's title.
xdotool key F5
read -r _ gx gy _ < <(screen Game 10) || fail "F5 started no game"
screen_gone Editor 3 || fail "the editor stayed in sight over the try"
title=$(titled '^Quarrow [0-9.]*$') || fail "the window's title is not the game's in the try: $title"
sleep 1
shown=$(field_drawn "$gx" $((gy + 2)))
echo "the tried cave covers ${shown}% of the play field"
[ "$shown" -ge 50 ] || fail "the tried cave is not drawn: only ${shown}% of the play field is not black"
close_box
screen_gone Game 10 || fail "the close box did not end the try"
read -r _ ex ey _ < <(screen Editor 10) || fail "the editor did not come back after the try"
title=$(titled 'cave editor') || fail "the window's title is not the editor's after the try: $title"
xdotool mousemove $((ex + 300)) $((ey + 300))
sleep 0.3
click $((ex + 634)) $((ey + 523))  # Save as pack
read -r _ px py _ < <(screen PackName) || fail "no pack name box after Save as pack"
xdotool mousemove $((px + 180)) $((py + 100))
sleep 0.3
xdotool type --delay 50 "e2epack"
xdotool key Return
screen_gone PackName 5 || fail "the pack name box stayed"
pack=$(find "$work/home" "$work/game" -path '*/caves/e2epack' -type d | head -1)
[ -n "$pack" ] || fail "no pack folder was made"
[ -f "$pack/m1.lvl" ] || fail "no m1.lvl in $pack: $(ls -la "$pack")"
grep -q '^Walls$' "$pack/m1.lvl" || fail "m1.lvl is not a level file"
sed -n 24p "$pack/m1.lvl" | grep -q '^1,0,0,1,1,1,1,1,0,0,0,0,0,0,0,0,0,1$' || fail "the dragged wall is not in row 14: $(sed -n 24p "$pack/m1.lvl")"
# Line 10 is "Walls", 29 "Gems", 48 "Ale"; row r follows its heading by r lines.
sed -n 31p "$pack/m1.lvl" | grep -q '^0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0$' || fail "the ruby is not at (10, 2): $(sed -n 31p "$pack/m1.lvl")"
sed -n 63p "$pack/m1.lvl" | grep -q '^0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0$' || fail "the ale is not at (10, 15): $(sed -n 63p "$pack/m1.lvl")"
echo "saved: $pack/m1.lvl"
close_box
finish

echo "== the pack played to the end"
start --caves e2epack
read -r _ gx gy _ < <(screen Game) || fail "no game for --caves e2epack"
xdotool mousemove $((gx + 700)) $((gy + 300))
sleep 1
# keep C R NAME: the pixels of the play field's cell (C, R), kept as NAME.
keep() { "$xprobe" grab $((gx + ($1 - 1) * 32)) $((gy + 2 + ($2 - 1) * 32)) 32 32 "$work/$3.px"; }
# shows C R NAME: whether cell (C, R) shows something else than when it was kept as NAME.
shows() { keep "$1" "$2" now && [ "$("$xprobe" diff "$work/$3.px" "$work/now.px")" -gt 100 ]; }
# walk KEY CELLS: holds the key as long as Tamrek takes for that many cells
# (16 moves of 20 ms each) and a little more; the outer wall stops him in
# the corner he walks to.
walk() { hold "$1" "$(awk -v n="$2" 'BEGIN { print n * 0.32 + 0.5 }')"; }
# The inner corners, floor all four until the ruby is taken.
for c in 2,2 17,2 2,17 17,17; do keep "${c%,*}" "${c#*,}" "floor-$c"; done
# at C R WHAT: Tamrek stands in the corner (C, R), which is floor.
at() { shows "$1" "$2" "floor-$1,$2" || fail "$3: Tamrek is not in ($1, $2)"; }

# From his start (10, 11) up to the ruby: the key gem shows in a corner.
walk Up 9
key=""
for c in 2,2 17,2 2,17 17,17; do shows "${c%,*}" "${c#*,}" "floor-$c" && key=$c; done
[ -n "$key" ] || fail "Up did not take Tamrek to the ruby: no key gem shows"
kc=${key%,*} kr=${key#*,}
pc=$((19 - kc)) pr=$((19 - kr))
echo "the ruby taken: the key gem shows in ($kc, $kr)"
# To the key gem: along row 2 to its column (he stands on the corner, or
# on the key gem where it lies there), then down that column if it lies
# below. Taking it opens the portal in the opposite corner.
if [ "$kc" = 2 ]; then walk Left 8; else walk Right 7; fi
at "$kc" 2 "along row 2"
if [ "$kr" = 17 ]; then walk Down 15; fi
shows "$pc" "$pr" "floor-$pc,$pr" || fail "the key gem in ($kc, $kr) was not taken: no portal shows in ($pc, $pr)"
echo "the key gem taken: the portal shows in ($pc, $pr)"
# To the portal: along the key gem's column to the portal's row, then along that row.
if [ "$pr" = 2 ]; then walk Up 15; else walk Down 15; fi
at "$kc" "$pr" "on the way to the portal"
if [ "$pc" = 2 ]; then walk Left 15; else walk Right 15; fi
read -r _ ix iy _ < <(screen Initials 5) || fail "the portal did not end the game"
sleep 0.3
says=$(heading_says "$ix" "$iy")
echo "the initials box says: $says"
[ "$says" = "Congratulations!" ] || fail "the game was not won: the initials box says $says"
# One click on "OK".
click $((ix + 278)) $((iy + 177))
screen_gone Initials 3 || fail "one click on OK did not close the initials box"
read -r _ tx ty _ < <(screen HighScores) || fail "no high-score table after OK"
# The ruby's 5 points and 5 more for carrying it into the portal.
[ "$(tr -d '\r' <"$pack/1.sco" 2>&1)" = '10,"1 - New Cave","AAA"' ] ||
  fail "the pack's 1.sco does not hold the won game: $(cat "$pack/1.sco" 2>&1)"
[ ! -s "$work/game/data/1.sco" ] || fail "the shipped caves' 1.sco was written: $(cat "$work/game/data/1.sco")"
echo "pack's 1.sco: $(cat "$pack/1.sco")"
click $((tx + 208)) $((ty + 221))
screen_gone HighScores 3 || fail "one click on Close did not close the table"
read -r _ mx my _ < <(screen Main 10) || fail "no menu after the table"
click $((mx + 394)) $((my + 501))
finish
echo "PASSED"
