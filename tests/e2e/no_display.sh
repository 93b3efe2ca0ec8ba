#!/usr/bin/env bash
# Without a display the game says so and ends with status 1, instead of
# running where no one can see it.
#   no_display.sh BIN_DIR
set -u
bin=$1
if ls /dev/dri/card* >/dev/null 2>&1; then
  echo "SKIPPED: this machine has a graphics device of its own to show the game on"
  exit 77
fi
work=$(mktemp -d /tmp/quarrow-nodisplay.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$bin/quarrow" "$bin/data" "$work/"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/xdg" \
  timeout 20 "$work/quarrow" >"$work/out" 2>&1
status=$?
if [ "$status" -ne 1 ] || ! grep -q "Quarrow cannot start: no display" "$work/out"; then
  echo "FAILED: status $status, said: $(head -c 600 "$work/out")"
  exit 1
fi
echo "PASSED: $(grep 'cannot start' "$work/out")"
