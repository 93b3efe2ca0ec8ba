#!/usr/bin/env bash
# The real executable with its title tune cut by one byte (its rendering left
# beside it, made from the whole tune), music on: the tune is not played, the
# terminal gets one line naming the file and what is wrong with it, and no
# stream of the synthesiser's complaints. Headless: SDL's offscreen video and
# dummy sound drivers, asked for by name.
#   damaged_tune.sh BIN_DIR
set -u
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/lib.sh"
need timeout
begin damaged-tune

[ -s "$bin/SOMU/theme.mid" ] || fail "the build wrote no theme.mid"
fresh 1,1,0  # music and sounds on
game=$work/game
# The tunes one by one, so that the title tune can be the damaged one.
rm "$game/SOMU"
mkdir "$game/SOMU"
for f in "$bin"/SOMU/*; do ln -s "$f" "$game/SOMU/"; done
rm "$game/SOMU/theme.mid"
head -c -1 "$bin/SOMU/theme.mid" >"$game/SOMU/theme.mid"

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game/quarrow" >"$work/game.log" 2>"$work/err" &
gpid=$!
# The start-up picture lasts 3 s; then the menu loads its sounds and would
# start the tune. A synthesiser given the damaged tune complains from then on.
sleep 7
kill -0 "$gpid" 2>/dev/null || fail "the game ended by itself: $(head -c 600 "$work/err")"
stop_game
size=$(stat -c %s "$work/err")
lines=$(wc -l <"$work/err")
grep -q "the sounds cannot be played: $game/SOMU/theme.mid: it is cut short" "$work/err" ||
  fail "stderr does not name the tune and its damage: $(head -c 600 "$work/err")"
[ "$lines" -le 3 ] || fail "stderr holds $lines lines ($size bytes): $(head -c 600 "$work/err")"
echo "stderr: $lines line(s), $size bytes: $(head -n 1 "$work/err")"
echo "PASSED"
