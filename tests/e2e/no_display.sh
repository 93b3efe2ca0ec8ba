#!/usr/bin/env bash
# The real executable where no display can be opened and no video driver was
# asked for: it says so on standard error and ends with status 1 straight
# away, for the menu, the cave editor and a pack alike, and writes nothing.
#   no_display.sh BIN_DIR
set -u
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/lib.sh"
need timeout
begin no-display

# A display number nobody serves here: no socket and no lock file for it.
free=""
for n in $(seq 600 699); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then free=$n; break; fi
done
[ -n "$free" ] || fail "no free display number between 600 and 699"

# run WHAT DISPLAY ARGS...: the game without a video driver named, nor a
# Wayland display to fall back on (its folder of sockets is an empty one of
# our own); at most 10 s (it should take a moment).
run() {
  local what=$1 display=$2
  shift 2
  local status
  if [ -n "$display" ]; then
    env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/run" DISPLAY="$display" HOME="$work/home" \
      timeout -k 2 10 "$bin/quarrow" "$@" >"$work/out" 2>"$work/err"
  else
    env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u DISPLAY XDG_RUNTIME_DIR="$work/run" HOME="$work/home" \
      timeout -k 2 10 "$bin/quarrow" "$@" >"$work/out" 2>"$work/err"
  fi
  status=$?
  [ "$status" -eq 1 ] || fail "$what: status $status instead of 1; stderr: $(head -c 600 "$work/err")"
  grep -q "no display can be opened" "$work/err" || fail "$what: stderr does not say why: $(head -c 600 "$work/err")"
  [ ! -s "$work/out" ] || fail "$what: something on standard output: $(head -c 300 "$work/out")"
  echo "$what: status 1, \"$(grep "no display" "$work/err")\""
}

mkdir -p "$work/home"
mkdir -m 700 "$work/run"
run "DISPLAY unset" ""
grep -q "DISPLAY is not set" "$work/err" || fail "the message does not say DISPLAY is not set: $(cat "$work/err")"
run "a display that refuses" ":$free"
grep -q "\":$free\"" "$work/err" || fail "the message does not name the display: $(cat "$work/err")"
run "the cave editor" "" --edit "$work/new.lvl"
[ ! -e "$work/new.lvl" ] || fail "the cave editor wrote $work/new.lvl"
run "a pack" ":$free" --caves mine
[ -z "$(ls -A "$work/home")" ] || fail "files were made in the player's folder: $(ls -AR "$work/home")"
echo "PASSED"
