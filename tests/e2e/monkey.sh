#!/usr/bin/env bash
# Minutes of a careless player in the real window: keys tapped and held at
# odd moments (the arrows, Enter, Esc, Space, F1, P, Tab, letters,
# Alt+Enter), clicks anywhere in the window, now and then its close box;
# whenever the game ends (Exit, the close box on the menu) it is started
# again. Afterwards: every start and end went well (status 0, no crash),
# every replay kept checks to its own end with --check-replay, and the
# player's files are well-formed. Not part of the suite (it takes minutes);
# run it after changing how screens, input or files work:
#   tests/e2e/monkey.sh BIN_DIR XPROBE [SECONDS [bare|openbox [WIDTHxHEIGHT [SEED]]]]
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
seconds=${3:-180}
wm=${4:-bare}
size=${5:-1280x1024}
RANDOM=${6:-$$}
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool xwininfo
begin monkey
xserver "$size"
[ "$wm" = openbox ] && window_manager openbox
context="$wm, $size"
fresh 1,1,1
starts=0
start_game() {
  start
  starts=$((starts + 1))
  for _ in $(seq 150); do the_window >/dev/null && return 0; sleep 0.1; done
  fail "no window after start $starts"
}
ended() {  # the game ended by itself: it must have ended well
  local rc
  wait "$gpid"
  rc=$?
  gpid=""
  [ "$rc" -eq 0 ] || fail "start $starts ended with status $rc: $(tail -n 5 "$work/game.log" | tr '\n' ' ')"
  cat "$work/game.log" >>"$work/all.log"
}
keys=(Up Down Left Right Up Down Left Right Return Return Escape Escape space F1 p Tab a b c x Next Prior Home End
      alt+Return BackSpace Delete)
start_game
end=$((SECONDS + seconds))
actions=0
while [ "$SECONDS" -lt "$end" ]; do
  if ! kill -0 "$gpid" 2>/dev/null; then
    ended
    start_game
  fi
  actions=$((actions + 1))
  r=$((RANDOM % 100))
  if [ "$r" -lt 55 ]; then
    xdotool key "${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null
  elif [ "$r" -lt 75 ]; then
    k=${keys[RANDOM % 8]}
    xdotool keydown "$k" 2>/dev/null
    sleep "0.$((RANDOM % 15))"
    xdotool keyup "$k" 2>/dev/null
  elif [ "$r" -lt 93 ]; then
    if win=$(the_window); then
      read -r _ wx wy ww wh <<<"$win"
      xdotool mousemove $((wx + RANDOM % ww)) $((wy + RANDOM % wh)) click 1 2>/dev/null
    fi
  elif [ "$r" -lt 95 ]; then
    the_window >/dev/null && "$xprobe" close "$(the_window | cut -d' ' -f1)" 2>/dev/null
  else
    sleep "0.$((RANDOM % 9))"
  fi
  sleep "0.0$((RANDOM % 10))"
done
# A desktop's quit: a game in play keeps its replay.
if kill -0 "$gpid" 2>/dev/null; then
  kill -TERM "$gpid"
  for _ in $(seq 100); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
  ended
fi
data=$work/game/data
replays=0
for f in "$data"/replays/*.replay; do
  [ -e "$f" ] || continue
  replays=$((replays + 1))
  out=$("$bin/quarrow" --check-replay "$f" 2>&1) || fail "$(basename "$f") does not check to its end: $out"
done
grep -qvE '^[0-9]+,[0-9]+,[0-9]+'$'\r''?$' "$data/settings.txt" && fail "settings.txt: $(cat -A "$data/settings.txt")"
if [ -s "$data/1.sco" ]; then
  # score,"level","initials" lines, as the table keeps them
  grep -vqE '^-?[0-9]+,"[^"]*","[^"]*"'$'\r''?$' "$data/1.sco" && fail "1.sco: $(cat -A "$data/1.sco" | head)"
fi
if [ -f "$data/options.txt" ]; then
  grep -vqE '^([a-z0-9-]+=.*|#.*|)'$'\r''?$' "$data/options.txt" && fail "options.txt: $(cat -A "$data/options.txt")"
fi
# Nothing the game said was a complaint about its own files.
grep -iE 'damaged|cannot be read|not saved|abort|assert' "$work/all.log" && fail "the game complained (above)"
echo "PASSED ($context): $seconds s, $actions actions, $starts starts, $replays replays all checking to their end, $(wc -l <"$data/1.sco") high scores"
