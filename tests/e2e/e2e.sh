#!/usr/bin/env bash
# End to end in a real window: starts the real game in a fresh copy of its
# folders under Xvfb and plays it with real clicks and keys (xdotool), the way
# a player on a desktop would, with the window's close box and Alt+Enter, and
# the way other programs would treat it (asking it to stop). The screens are
# found by the game's trace of them (QUARROW_TRACE=screens).
#   e2e.sh BIN_DIR XPROBE [WM [SCREEN]]
#     WM: none (a bare X server, the default) or openbox
#     SCREEN: WIDTHxHEIGHT of the screen, 1280x1024 by default; on 3840x2160
#     the game opens its window at three times its size
# Exits 77 (skipped) when a tool it needs is not installed.
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
wm=${3:-none}
screen=${4:-1280x1024}
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool xprop xwininfo import
[ "$wm" != none ] && need "$wm"
begin e2e
context="$wm, $screen"
xserver "$screen"
[ "$wm" != none ] && window_manager "$wm"
# The scale the game picks for this screen: as large as fits, whole numbers.
S=1
[ "$screen" = 3840x2160 ] && S=3
SW=${screen%x*} SH=${screen#*x}

# at X Y W H: a point of a screen given in the screen's own unscaled pixels.
at() { echo $(($1 + $3 * S)) $(($2 + $4 * S)); }

# cave NAME TIME GEMROW: an open cave without monsters, one gem in the last
# column of the given row, as level 1.
cave() { level "$1" "$2" "gems:18:$3:1" >"$work/game/data/m1.lvl"; }
files_whole() {
  [ "$(cat "$work/game/data/settings.txt")" = "$(printf '0,0,1\r\n')" ] ||
    fail "settings.txt changed: $(od -c "$work/game/data/settings.txt" | head -3)"
}
# replays: the replays kept so far, one a line.
replays() { ls "$work"/game/data/replays/*.replay 2>/dev/null; }
# kept_replay BEFORE WHAT: the one replay kept since the list BEFORE (a file)
# was taken must check to its own end with --check-replay.
kept_replay() {
  local new checked
  new=$(replays | grep -vxFf "$1")
  [ "$(echo "$new" | grep -c .)" = 1 ] || fail "$2: not one new replay kept, but: ${new:-none}"
  checked=$(cd "$work/game" && ./quarrow --check-replay "$new" 2>"$work/check.err") ||
    fail "$2: the replay does not check to its own end: $checked $(cat "$work/check.err")"
  echo "$2: replay $(basename "$new") checks: $checked"
}

# Tamrek's row of the play field (row 11, where every game starts him, in
# column 10): in the open cave it changes where he walks, and only there.
row() { "$xprobe" grab "$gx" $((gy + (2 + 320) * S)) $((576 * S)) $((32 * S)) "$work/$1.px"; }
# walk KEY WHAT: holds Left or Right a little and checks that Tamrek left
# his column (col) for one on the side the key points to.
walk() {
  local cells c new="" i
  # Where the game is now, and its row as it stands: drawn in every cell (a
  # new game's field can still be black) and the same twice over (a screen
  # that just closed above it may not have been painted over yet).
  read -r _ gx gy _ < <(screen Game 5) || fail "$2: the game is not shown"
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
focused() { [ "$("$xprobe" focus)" = "$gid" ] || fail "$1: the keyboard is with $("$xprobe" focus), not the game's window $gid"; }
f1() {
  xdotool keydown F1
  sleep 0.1
  xdotool keyup F1
  read -r _ hx hy _ < <(screen Help) || fail "F1 did not show the help"
}
start_game() {
  read -r _ mx my _ < <(screen Main 15) || fail "no menu"
  click $(at $mx $my 394 311)  # Start Game, the moment the menu is there
  read -r gid gx gy _ < <(screen Game 15) || fail "no game after Start Game"
  col=10
}
# back_to_menu WHAT: the game has gone and the menu is there again.
back_to_menu() {
  screen_gone Game 10 || fail "$1: the game stayed"
  screen Main 10 >/dev/null || fail "$1: no menu after the game"
}

# Rounds of the start-and-cancel loop; more where stray clicks were seen.
rounds=3
[ "$wm" = none ] && [ "$S" = 1 ] && rounds=6

echo "== $wm, $screen: one window"
fresh
cave "Open Floor" 300 1
start
read -r wid _ _ ww wh < <(screen Splash 10) || fail "no start-up picture"
[ "$ww $wh" = "$((798 * S)) $((598 * S))" ] || fail "the start-up picture is ${ww}x$wh, not at scale $S"
read -r _ _ _ ww wh < <(the_window) || fail "no game window"
[ "$ww $wh" = "$((798 * S)) $((598 * S))" ] || fail "the window is ${ww}x$wh, not 798x598 at scale $S"
read -r mid _ _ mw mh < <(screen Main 15) || fail "the menu did not follow the start-up picture"
screen_gone Splash 5 || fail "the start-up picture stayed"
[ "$mid" = "$wid" ] || fail "the menu is in another window ($mid) than the start-up picture ($wid)"
[ "$mw $mh" = "$((794 * S)) $((575 * S))" ] || fail "the menu is ${mw}x$mh, not at scale $S"

echo "== $wm, $screen: keys, the help and the window's close box"
start_game
sleep 0.5
focused "a new game"
xdotool mousemove 2 2  # off the window: the keys go where the focus is
walk Right "in play"

f1
click $(at $hx $hy 398 573)  # Close
screen_gone Help 3 || fail "one click on Close did not close the help"
walk Left "at once after the help closed"
focused "after the help closed"

f1
close_box
screen_gone Help 3 || fail "the close box did not close the help"
showing Game || fail "the close box over the help ended the game"
walk Right "after the close box closed the help"

replays >"$work/replays.before"
f1
close_box
screen_gone Help 3 || fail "the first close box did not close the help"
showing Game || fail "the first close box over the help ended the game"
sleep 0.3
close_box
back_to_menu "the close box twice over the help"
kept_replay "$work/replays.before" "the game ended by the close box"

replays >"$work/replays.before"
start_game
sleep 0.3
close_box
back_to_menu "the close box in play"
kept_replay "$work/replays.before" "the game ended by the close box in play"

echo "== $wm, $screen: rounds of start and cancel, one click each"
cave "No Time" 0 1  # read at the next start of a game
for round in $(seq "$rounds"); do
  start_game
  read -r _ ix iy _ < <(screen Initials 20) || fail "round $round: the game did not end in the initials prompt"
  click $(at $ix $iy 52 177)  # Cancel, the moment the prompt is there
  screen_gone Initials 3 || fail "round $round: one click on Cancel did not close the prompt"
  screen Main 5 >/dev/null || fail "round $round: no menu after Cancel"
  showing Options && fail "round $round: the options screen opened without a click on it"
done
echo "$rounds rounds: every click did what it was aimed at"
replays >"$work/replays.before"
start_game
screen Initials 20 >/dev/null || fail "the game did not end in the initials prompt"
close_box
screen_gone Initials 3 || fail "the close box did not close the initials prompt"
screen Main 5 >/dev/null || fail "no menu after the close box on the prompt"
[ -s "$work/game/data/1.sco" ] && fail "the close box on the prompt stored the game: $(cat "$work/game/data/1.sco")"
kept_replay "$work/replays.before" "the game whose prompt the close box closed"
start_game
screen Initials 20 >/dev/null || fail "the game did not end in the initials prompt"
xdotool key Return
read -r _ tx ty _ < <(screen HighScores) || fail "no high-score table after Enter"
grep -q '^0,"1 - No Time","AAA"' "$work/game/data/1.sco" || fail "1.sco does not hold the new line: $(cat "$work/game/data/1.sco")"
[ "$(wc -l <"$work/game/data/1.sco")" -eq 1 ] || fail "1.sco holds more than the one game: $(cat "$work/game/data/1.sco")"
click $(at $tx $ty 208 221)  # Close
screen_gone HighScores 3 || fail "one click on Close did not close the table"
read -r _ mx my _ < <(screen Main 5) || fail "no menu after the table"
click $(at $mx $my 394 501)  # Exit, right after the table closed
finish 10
files_whole
# A whole session tells the player's terminal nothing but the trace asked for.
said=$(grep -vE '^(shown|moved|hidden|closed) ' "$work/game.log")
[ -z "$said" ] || fail "the terminal was told: $(echo "$said" | head -5)"

echo "== $wm, $screen: SIGTERM while the help is open"
cp "$work/game/data/1.sco" "$work/kept.sco"
replays >"$work/replays.before"
cave "Open Floor" 300 1
start
start_game
walk Right "before SIGTERM"
f1
t0=$(date +%s%N)
kill -TERM "$gpid"
# However long it takes is only told; a game that has not ended after 10 s hangs.
for _ in $(seq 200); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$gpid" 2>/dev/null && fail "SIGTERM did not end the game"
wait "$gpid"
rc=$?
gpid=""
echo "SIGTERM ended the game in $((($(date +%s%N) - t0) / 1000000)) ms, status $rc"
[ "$rc" = 0 ] || fail "SIGTERM ended the game with status $rc"
files_whole
cmp -s "$work/kept.sco" "$work/game/data/1.sco" || fail "1.sco changed: $(cat "$work/game/data/1.sco")"
kept_replay "$work/replays.before" "the game ended by SIGTERM under the help"

echo "== $wm, $screen: SIGHUP in play, SIGINT while the game asks whether to leave"
# ended_by SIG WHAT: the signal ends the program, and the game it showed is
# kept as its close box keeps it: no score, a replay that checks.
ended_by() {
  kill -"$1" "$gpid"
  finish 10
  files_whole
  cmp -s "$work/kept.sco" "$work/game/data/1.sco" || fail "SIG$1 $2: 1.sco changed: $(cat "$work/game/data/1.sco")"
  kept_replay "$work/replays.before" "the game ended by SIG$1 $2"
}
replays >"$work/replays.before"
start
start_game
walk Right "before SIGHUP"
ended_by HUP "in play"
replays >"$work/replays.before"
start
start_game
walk Right "before SIGINT"
xdotool key Escape
screen Leave 5 >/dev/null || fail "Esc in play did not ask whether to leave"
ended_by INT "under the question"

echo "== $wm, $screen: Alt+Enter on the menu and on the options, kept for the next start"
# The largest whole scale the screen holds, fullscreen.
K=$((SW / 798 < SH / 598 ? SW / 798 : SH / 598))
# fullscreen WHAT: the window takes the whole screen, the menu is drawn in
# its middle at scale K, all of it inside the window.
fullscreen() {
  local x y w h ww wh
  for _ in $(seq 50); do
    read -r _ _ _ ww wh < <(the_window)
    read -r x y w h < <(traced Main)
    [ "$ww $wh" = "$SW $SH" ] && [ "$w $h" = "$((794 * K)) $((575 * K))" ] && break
    sleep 0.1
  done
  [ "$w $h" = "$((794 * K)) $((575 * K))" ] || fail "$1: the menu is ${w}x$h, not at scale $K"
  [ $((x - (SW - x - w))) -ge -1 ] && [ $((x - (SW - x - w))) -le 1 ] && [ $((y - (SH - y - h))) -ge -1 ] &&
    [ $((y - (SH - y - h))) -le 1 ] || fail "$1: the menu is not in the middle: at $x,$y ${w}x$h on ${SW}x$SH"
  echo "$1: the menu at $x,$y ${w}x$h (scale $K); the window ${ww}x$wh"
  [ $((x + w)) -le "$ww" ] && [ $((y + h)) -le "$wh" ] ||
    fail "$1: the menu is drawn at $x,$y ${w}x$h, beyond the edge of the ${ww}x$wh window: the player sees only a part of it"
  [ "$ww $wh" = "$SW $SH" ] || fail "$1: the window is ${ww}x$wh, not the screen's ${SW}x$SH"
}
kept() {
  tr -d '\r' <"$work/game/data/options.txt" | grep -qx "fullscreen=$1" ||
    fail "$2: options.txt holds $(tr -d '\r' <"$work/game/data/options.txt" | paste -sd' '), not fullscreen=$1"
}
start
read -r _ mx my mw mh < <(screen Main 15) || fail "no menu"
menu_at=$(traced Main)
xdotool mousemove $((mx + mw / 2)) $((my + mh / 2))
sleep 0.3
xdotool key alt+Return
fullscreen "Alt+Enter on the menu"
grep -q "^moved Main " "$work/game.log" || fail "Alt+Enter on the menu: the trace did not tell the menu moved"
kept 1 "Alt+Enter on the menu"
# A click on the fullscreen menu lands on the button drawn there.
read -r _ mx my _ < <(screen Main) || fail "no menu in the fullscreen window"
click $((mx + 394 * K)) $((my + 349 * K))  # Options
screen Options 5 >/dev/null || fail "a click on Options in the fullscreen menu did not open them"
xdotool key Escape
screen_gone Options 5 || fail "Esc did not close the options"
close_box  # on the menu: the end of the program
finish 10
start
screen Main 15 >/dev/null || fail "no menu at the next start"
fullscreen "the next start"
read -r _ mx my _ < <(screen Main) || fail "no menu in the fullscreen window"
click $((mx + 394 * K)) $((my + 349 * K))  # Options
screen Options 5 >/dev/null || fail "a click on Options in the fullscreen menu did not open them"
xdotool key alt+Return  # from the options
for _ in $(seq 50); do
  read -r _ _ _ ww wh < <(the_window)
  [ "$ww $wh" = "$((798 * S)) $((598 * S))" ] && [ "$(traced Main)" = "$menu_at" ] && break
  sleep 0.1
done
[ "$ww $wh" = "$((798 * S)) $((598 * S))" ] || fail "Alt+Enter on the options: the window is ${ww}x$wh, not 798x598 at scale $S"
[ "$(traced Main)" = "$menu_at" ] || fail "Alt+Enter on the options: the menu is at $(traced Main), not $menu_at as before"
read -r x y w h < <(traced Options) || fail "Alt+Enter on the options closed them"
[ "$w $h" = "$((217 * S)) $((381 * S))" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$ww" ] &&
  [ $((y + h)) -le "$wh" ] || fail "Alt+Enter on the options: they lie at $x,$y ${w}x$h in the ${ww}x$wh window"
echo "Alt+Enter on the options: the window ${ww}x$wh, the menu where it was ($menu_at), the options at $x,$y ${w}x$h"
xdotool key Escape
screen_gone Options 5 || fail "Esc did not close the options"
kept 0 "Alt+Enter on the options"
close_box
finish 10
echo "PASSED ($wm, $screen)"
