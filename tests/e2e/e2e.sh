#!/usr/bin/env bash
# End to end in a real window: starts the real game in a fresh copy of its
# folders under Xvfb and plays it with real clicks and keys (xdotool), the way
# a player on a desktop would, and the way other programs would treat its
# windows (destroying them, asking it to stop).
#   e2e.sh BIN_DIR XPROBE [WM [SCREEN]]
#     WM: none (a bare X server, the default) or openbox
#     SCREEN: WIDTHxHEIGHT of the screen, 1280x1024 by default; on 3840x2160
#     the game opens its windows at three times their size
# Exits 77 (skipped) when a tool it needs is not installed.
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
wm=${3:-none}
screen=${4:-1280x1024}
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool xprop import
[ "$wm" != none ] && need "$wm"
begin e2e
context="$wm, $screen"
xserver "$screen"
[ "$wm" != none ] && window_manager "$wm"
# The scale the game picks for this screen: as large as fits, whole numbers.
S=1
[ "$screen" = 3840x2160 ] && S=3

# at X Y W H: a point of a window given in the window's own unscaled pixels.
at() { echo $(($1 + $3 * S)) $(($2 + $4 * S)); }

# cave NAME TIME GEMROW: an open cave without monsters, one gem in the last
# column of the given row, as level 1.
cave() { level "$1" "$2" "gems:18:$3:1" >"$work/game/data/m1.lvl"; }
files_whole() {
  [ "$(cat "$work/game/data/settings.txt")" = "$(printf '0,0,1\r\n')" ] ||
    fail "settings.txt changed: $(od -c "$work/game/data/settings.txt" | head -3)"
}

# Sizes of the windows at the game's scale.
SPLASH="$((798 * S)) $((598 * S))"; MENU="$((794 * S)) $((575 * S))"; GAME="$((794 * S)) $((582 * S))"
HELP="$((798 * S)) $((598 * S))"; INITIALS="$((332 * S)) $((200 * S))"; TABLE="$((415 * S)) $((240 * S))"
OPTIONS="$((217 * S)) $((381 * S))"

# Tamrek's row of the play field (row 11, where every game starts him, in
# column 10): in the open cave it changes where he walks, and only there.
row() { "$xprobe" grab "$gx" $((gy + (2 + 320) * S)) $((576 * S)) $((32 * S)) "$work/$1.px"; }
# walk KEY WHAT: holds Left or Right a little and checks that Tamrek left
# his column (col) for one on the side the key points to.
walk() {
  local cells c new="" i
  # Where the game window is now (a window manager may still have moved it
  # after it was shown), and its row as it stands: drawn in every cell (a
  # new game's field can still be black) and the same twice over (a window
  # that just closed above it may not have been painted over yet).
  read -r gid gx gy < <(settled $GAME) || fail "$2: no game window"
  head -c $((576 * S * 32 * S * 4)) /dev/zero >"$work/black.px"
  row before
  for i in $(seq 50); do
    sleep 0.1
    row again
    [ "$("$xprobe" diff "$work/before.px" "$work/again.px")" = 0 ] &&
      [ "$("$xprobe" cells "$work/black.px" "$work/again.px" $((576 * S)) $((32 * S)) | wc -w)" = 18 ] && break
    mv "$work/again.px" "$work/before.px"
  done
  [ "$i" -lt 50 ] || fail "$2: Tamrek's row of the play field was not drawn, or did not hold still"
  xdotool keydown "$1"
  sleep 0.4
  xdotool keyup "$1"
  sleep 0.5
  row after
  cells=$("$xprobe" cells "$work/before.px" "$work/after.px" $((576 * S)) $((32 * S)))
  # The two cells that changed: the one he left and the one he stands on.
  if [ "$(echo $cells | wc -w)" -eq 2 ]; then
    for c in $cells; do [ "$c" != "$col" ] && new=$c; done
    case " $cells " in *" $col "*) ;; *) new="" ;; esac
  fi
  [ -n "$new" ] || fail "$2: Tamrek did not walk from column $col (cells that changed: ${cells:-none})"
  case $1 in
    Right) [ "$new" -gt "$col" ] ;;
    Left) [ "$new" -lt "$col" ] ;;
  esac || fail "$2: $1 took Tamrek the other way, from column $col to $new"
  echo "$2: $1 took Tamrek from column $col to $new"
  col=$new
}
focused() { [ "$("$xprobe" focus)" = "$1" ] || fail "$2: the keyboard is with $("$xprobe" focus), not $1"; }
f1() {
  xdotool keydown F1
  sleep 0.1
  xdotool keyup F1
  read -r hid hx hy < <(settled $HELP) || fail "F1 did not show the help window"
}
start_game() {
  read -r _ mx my < <(window $MENU 15) || fail "no menu"
  click $(at $mx $my 394 311)  # Start Game, the moment the menu is there
  read -r gid gx gy < <(window $GAME 15) || fail "no game window after Start Game"
  col=10
}

# Rounds of the start-and-cancel loop; more where stray clicks were seen.
rounds=3
[ "$wm" = none ] && [ "$S" = 1 ] && rounds=6

echo "== $wm, $screen: keys, help and windows destroyed by another program"
fresh
cave "Open Floor" 300 1
start
window $SPLASH 10 >/dev/null || fail "no start-up picture"
read -r _ mx my < <(window $MENU 15) || fail "the menu did not follow the start-up picture"
gone $SPLASH 5 || fail "the start-up picture stayed"
start_game
sleep 0.5
focused "$gid" "a new game window"
xdotool mousemove 2 2  # off every window: the keys go where the focus is
walk Right "in play"

f1
click $(at $hx $hy 398 573)  # Close
gone $HELP 3 || fail "one click on Close did not close the help"
walk Left "at once after the help closed"
focused "$gid" "after the help closed"

f1
xdotool windowclose "$hid"
gone $HELP 3 || fail "the help window stayed after it was destroyed"
walk Right "after the help was destroyed"

f1
xdotool windowclose "$gid"
read -r _ mx my < <(window $MENU 10) || fail "no menu after the game window was destroyed under the help"
gone $HELP 3 || fail "the help stayed after the game window under it was destroyed"
present $GAME && fail "the game window stayed"

start_game
sleep 0.3
xdotool windowclose "$gid"
gone $GAME 5 || fail "the game window stayed after it was destroyed"
window $MENU 10 >/dev/null || fail "no menu after the game window was destroyed in play"

echo "== $wm, $screen: rounds of start and cancel, one click each"
cave "No Time" 0 1  # read at the next start of a game
for round in $(seq "$rounds"); do
  start_game
  read -r _ ix iy < <(window $INITIALS 20) || fail "round $round: the game did not end in the initials prompt"
  click $(at $ix $iy 52 177)  # Cancel, the moment the prompt is there
  gone $INITIALS 3 || fail "round $round: one click on Cancel did not close the prompt"
  window $MENU 5 >/dev/null || fail "round $round: no menu after Cancel"
  present $OPTIONS && fail "round $round: the options screen opened without a click on it"
done
echo "$rounds rounds: every click did what it was aimed at"
start_game
read -r iid _ _ < <(window $INITIALS 20) || fail "the game did not end in the initials prompt"
xdotool windowclose "$iid"
gone $INITIALS 3 || fail "the initials prompt stayed after it was destroyed"
window $MENU 5 >/dev/null || fail "no menu after the prompt was destroyed"
[ -s "$work/game/data/1.sco" ] && fail "a destroyed prompt stored the game: $(cat "$work/game/data/1.sco")"
start_game
window $INITIALS 20 >/dev/null || fail "the game did not end in the initials prompt"
xdotool key Return
read -r _ tx ty < <(settled $TABLE) || fail "no high-score table after Enter"
grep -q '^0,"1 - No Time","AAA"' "$work/game/data/1.sco" || fail "1.sco does not hold the new line: $(cat "$work/game/data/1.sco")"
[ "$(wc -l <"$work/game/data/1.sco")" -eq 1 ] || fail "1.sco holds more than the one game: $(cat "$work/game/data/1.sco")"
click $(at $tx $ty 208 221)  # Close
gone $TABLE 3 || fail "one click on Close did not close the table"
read -r _ mx my < <(window $MENU 5) || fail "no menu after the table"
click $(at $mx $my 394 501)  # Exit, right after the table closed
finish 10
files_whole
# Windows another program destroyed are no news for the player's terminal.
grep -E "X error (BadWindow|BadDrawable)" "$work/game.log" &&
  fail "the terminal was told of requests on windows another program destroyed"
grep -q "X error" "$work/game.log" && echo "noted: $(grep -c "X error" "$work/game.log") X errors, none of them fatal"

echo "== $wm, $screen: SIGTERM while the help is open"
cp "$work/game/data/1.sco" "$work/kept.sco"
cave "Open Floor" 300 1
start
start_game
f1
t0=$(date +%s%N)
kill -TERM "$gpid"
for _ in $(seq 30); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$gpid" 2>/dev/null && fail "SIGTERM did not end the game within 1.5 s"
wait "$gpid"
rc=$?
gpid=""
echo "SIGTERM ended the game in $((($(date +%s%N) - t0) / 1000000)) ms, status $rc"
files_whole
cmp -s "$work/kept.sco" "$work/game/data/1.sco" || fail "1.sco changed: $(cat "$work/game/data/1.sco")"
echo "PASSED ($wm, $screen)"
