#!/usr/bin/env bash
# What a player hears: the real executable with its sound written by SDL's
# disk driver instead of a sound card. Music on, the menu plays the title
# tune, sample for sample as its file holds it; music and sounds off, the
# menu is silent. Headless: SDL's offscreen video, asked for by name.
#   heard.sh BIN_DIR HEARDPROBE
set -u
bin=$(cd "$1" && pwd)
probe=$2
source "$(dirname "$0")/lib.sh"
need timeout
begin heard

# listen SETTINGS: the menu's first seconds with settings.txt holding SETTINGS;
# what was played lands in $work/heard.raw.
listen() {
  fresh "$1"
  rm -f "$work/heard.raw"
  (cd "$work/game" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/heard.raw" \
    exec ./quarrow >"$work/game.log" 2>&1) &
  gpid=$!
  # The start-up picture lasts 3 s; then the menu loads its sounds and starts
  # its tune. The disk driver writes as fast as a card would play.
  for _ in $(seq 150); do
    [ "$(stat -c %s "$work/heard.raw" 2>/dev/null || echo 0)" -gt $((44100 * 4 * 3)) ] && break
    kill -0 "$gpid" 2>/dev/null || fail "the game ended by itself"
    sleep 0.1
  done
  stop_game
  [ -s "$work/heard.raw" ] || fail "no sound was written (settings $1)"
}

listen 1,1,0  # music and sounds on
said=$("$probe" "$work/heard.raw" "$bin/SOMU/theme.ogg" 2) || fail "music on: $said"
echo "music on: $said"

listen 0,0,0  # music and sounds off
said=$("$probe" "$work/heard.raw" silent) || fail "music and sounds off: $said"
echo "music and sounds off: $said"
echo "PASSED"
