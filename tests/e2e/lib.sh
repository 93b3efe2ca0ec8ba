# What the real-window test scripts share: the tools they need, a work folder
# and its clean-up, an X server (and a window manager) of their own, and the
# ways they wait for screens and click. A script sets bin and, where it uses
# one, xprobe, then sources this file.
#
# The game has one window for its whole life, and every screen is drawn in
# it. Run with QUARROW_TRACE=screens, it says on standard error where each
# screen is whenever one is shown, moved, hidden or closed:
#   shown Options 290,141 217x381    (the screen's client area in the window's pixels)
#   moved Main 723,217 2382x1725     (after fullscreen and back)
#   hidden Main                      (a main screen was shown over it)
#   closed Help
# The scripts find every screen by those lines, and the window by its class.

# need TOOL...: the script is skipped (77) unless every tool is installed.
need() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (scripts/install-deps test installs it)"
      exit 77
    fi
  done
}

# begin NAME: a work folder of the script's own; whatever the script started
# is stopped when it ends, however it ends.
begin() {
  name=$1
  work=$(mktemp -d "/tmp/quarrow-$name.XXXXXX")
  xpid=""
  wpid=""
  gpid=""
  trap cleanup EXIT
  # Stopped from outside (a test's time limit): still no server left behind.
  trap 'exit 1' INT TERM
}
# The game goes before its X server, so that no game is left behind without one.
stop_game() {
  [ -n "$gpid" ] || return 0
  kill "$gpid" 2>/dev/null
  for _ in $(seq 20); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$gpid" 2>/dev/null
  wait "$gpid" 2>/dev/null
  gpid=""
}
cleanup() {
  stop_game
  [ -n "$wpid" ] && kill "$wpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
# fail MESSAGE: says what went wrong and shows what there was to see: the
# game's state and first lines of output, the last screens it traced, its
# window and a screenshot.
# ${context} (the window manager, the screen) goes into the first line.
fail() {
  echo "FAILED${context:+ ($context)}: $*"
  if [ -n "$gpid" ]; then
    if kill -0 "$gpid" 2>/dev/null; then
      echo "the game still runs; where its threads are:"
      # A game that shows nothing is stuck somewhere: say where.
      timeout 30 gdb -batch -nx -p "$gpid" -ex "thread apply all bt 25" 2>/dev/null |
        grep -E '^(Thread|#)' | head -80
      for t in /proc/"$gpid"/task/*; do
        echo "thread $(cat "$t/comm" 2>/dev/null): state $(cut -d' ' -f3 "$t/stat" 2>/dev/null), waits in $(cat "$t/wchan" 2>/dev/null)"
      done
    else wait "$gpid"; echo "the game had ended with status $?"; gpid=""; fi
  fi
  if [ -f "$work/game.log" ]; then
    # Its first lines, and its last where there are more.
    grep -vE '^(shown|moved|hidden|closed) ' "$work/game.log" | awk '{ line[NR] = $0 } END {
      for (i = 1; i <= NR && i <= 20; i++) print line[i]
      if (NR > 30) print "..."
      for (i = (NR > 30 ? NR - 9 : 21); i <= NR; i++) print line[i] }'
    echo "the screens, last said: $(screens_said 16)"
  fi
  if [ -n "$xpid" ]; then
    the_window 2>/dev/null | sed 's/^/the game window (id x y w h): /'
    import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "${TMPDIR:-/tmp}/quarrow-$name-failure.png" &&
      echo "screenshot: ${TMPDIR:-/tmp}/quarrow-$name-failure.png"
  fi
  exit 1
}

# fresh [SETTINGS]: a fresh copy of the game's folders in $work/game, as a
# player's unpacked game holds them: the program, its pictures and tunes
# (links to the build's), the shipped caves, settings.txt holding SETTINGS
# (0,0,1 unless told: music and sounds off, "Normal") and an empty
# high-score table. A script changes what its test needs afterwards.
fresh() {
  rm -rf "$work/game"
  mkdir -p "$work/game/data"
  cp "$bin/quarrow" "$work/game/"
  ln -s "$bin/gfx" "$work/game/gfx"
  ln -s "$bin/SOMU" "$work/game/SOMU"
  cp "$bin"/data/m*.lvl "$work/game/data/"
  printf '%s\r\n' "${1:-0,0,1}" >"$work/game/data/settings.txt"
  : >"$work/game/data/1.sco"
}
# level TITLE TIME [CELL...]: the text of a cave file: an open cave without
# monsters called TITLE, with hall.mid, style 1 and TIME clock units. Each
# CELL is GRID:COLUMN:ROW:VALUE (GRID walls, gems or ale; * for every column
# or row) or walls:ring (the edge walled); every other cell is 0.
level() {
  local title=$1 time=$2
  shift 2
  printf '%s\n1\nhall.mid\n1\n%s\n%s\n0\n0\n0\n' "$title" "$time" "$time"
  awk -v cells="$*" 'BEGIN {
    n = split(cells, cell, " ")
    split("walls gems ale", grid, " ")
    split("Walls Gems Ale", heading, " ")
    for (g = 1; g <= 3; g++) {
      print heading[g]
      for (r = 1; r <= 18; r++) {
        line = ""
        for (c = 1; c <= 18; c++) {
          v = 0
          for (i = 1; i <= n; i++) {
            split(cell[i], f, ":")
            if (f[1] != grid[g]) continue
            if (f[2] == "ring") { if (r == 1 || r == 18 || c == 1 || c == 18) v = 1 }
            else if ((f[2] == "*" || f[2] == c) && (f[3] == "*" || f[3] == r)) v = f[4]
          }
          line = line (c > 1 ? "," : "") v
        }
        print line
      }
    }
  }'
}
# start [ARGS...]: the game in $work/game started as a player starts it
# there, without sound; what it prints goes to $work/game.log, with the
# trace of its screens.
start() {
  (cd "$work/game" && SDL_AUDIODRIVER=dummy QUARROW_TRACE=screens exec ./quarrow "$@" >"$work/game.log" 2>&1) &
  gpid=$!
}
# finish [SECONDS [STATUS]]: the game must end by itself within SECONDS (10
# unless told), with STATUS (0 unless told).
finish() {
  local rc
  for _ in $(seq $((${1:-10} * 10))); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$gpid" 2>/dev/null && fail "the game did not end"
  wait "$gpid"
  rc=$?
  gpid=""
  [ "$rc" -eq "${2:-0}" ] || fail "the game ended with status $rc, not ${2:-0}"
}

# xserver [WIDTHxHEIGHT [XVFB-ARGS...]]: an X server of the script's own,
# 1280x1024 unless told. It picks a free display number itself and tells us which: two runs
# at the same time (other test programs, other checkouts) never share a
# server, where one's clicks would land in the other's windows and one's end
# would take the other's windows with it.
xserver() {
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp "${@:2}" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xpid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
}
# window_manager WM: the window manager players have, ready before any game
# window is shown (it gives the keyboard back to the window below when one
# closes). Needs xprop. Now and then, on a busy machine, openbox finds no
# display on a server that answers everyone else, and ends at once; it is
# started again, and says so.
window_manager() {
  local attempt
  for attempt in 1 2 3; do
    "$1" >"$work/wm.log" 2>&1 &
    wpid=$!
    for _ in $(seq 150); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        [ "$attempt" -eq 1 ] || echo "$1 started at attempt $attempt"
        return 0
      fi
      kill -0 "$wpid" 2>/dev/null || break
      sleep 0.1
    done
    # Still running but never ready: no second try will do better.
    kill -0 "$wpid" 2>/dev/null && break
    wait "$wpid" 2>/dev/null
    echo "$1 ended at once (attempt $attempt): $(head -c 200 "$work/wm.log" | tr '\n' ' ')"
  done
  fail "$1 did not start: $(head -c 500 "$work/wm.log")"
}

# traced NAME: "x y w h" of the screen NAME in the window (its client area,
# in the window's pixels) when the trace's latest word on it is that it is
# shown; fails otherwise. Two screens of one name (a message over a
# message) count as two: NAME is gone when both are.
traced() {
  [ -f "$work/game.log" ] || return 1
  awk -v name="$1" '
    $2 != name { next }
    /^(shown|moved) [A-Za-z]+ -?[0-9]+,-?[0-9]+ [0-9]+x[0-9]+$/ {
      if ($1 == "shown") n++
      split($3, p, ","); split($4, s, "x"); at = p[1] " " p[2] " " s[1] " " s[2]
    }
    /^(hidden|closed) [A-Za-z]+$/ { n-- }
    END { if (n > 0 && at != "") { print at; exit 0 } exit 1 }' "$work/game.log"
}
# the_window: "id x y w h" of the game's one window: its id, where its
# client area lies on the screen (inside a window manager's frame, where
# there is one) and its size; fails while it has none.
the_window() {
  local id
  id=$(xdotool search --onlyvisible --classname quarrow 2>/dev/null | head -n 1)
  [ -n "$id" ] || return 1
  xwininfo -id "$id" 2>/dev/null | awk -v id="$id" '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { if (x == "" || y == "" || w == "" || h == "") exit 1; print id, x, y, w, h }'
}
# screen NAME [SECONDS]: waits (15 s unless told) until the screen NAME is
# shown, prints "id x y w h": the window's id, the screen's client area on
# the X server's screen (root coordinates) and its size. Where the window
# stands is believed once it was seen twice in a row at the same place (a
# window manager may still move a window it has just framed); from then on
# a screen is answered the moment the trace shows it.
screen() {
  local t=${2:-15} at win last="" id wx wy x y w h
  for _ in $(seq $((t * 10))); do
    if at=$(traced "$1") && win=$(the_window); then
      if [ "$win" = "$last" ] || [ "$win" = "$(cat "$work/window.seen" 2>/dev/null)" ]; then
        echo "$win" >"$work/window.seen"
        read -r id wx wy _ <<<"$win"
        read -r x y w h <<<"$at"
        echo "$id $((wx + x)) $((wy + y)) $w $h"
        return 0
      fi
      last=$win
    fi
    sleep 0.1
  done
  return 1
}
# titled PATTERN [SECONDS]: waits (5 s unless told) until the window's title
# matches the extended regular expression PATTERN; prints the title.
titled() {
  local title=""
  for _ in $(seq $((${2:-5} * 10))); do
    title=$(xdotool search --onlyvisible --classname quarrow getwindowname 2>/dev/null | head -n 1)
    echo "$title" | grep -qE "$1" && { echo "$title"; return 0; }
    sleep 0.1
  done
  echo "$title"
  return 1
}
# showing NAME: whether the screen NAME is shown now.
showing() { traced "$1" >/dev/null; }
# screen_gone NAME [SECONDS]: waits (10 s unless told) until the screen NAME
# is no longer shown: closed, or hidden under a main screen.
screen_gone() {
  local t=${2:-10}
  for _ in $(seq $((t * 10))); do
    showing "$1" || return 0
    sleep 0.1
  done
  return 1
}
# close_box: the window's close box, as a window manager's sends it
# (WM_DELETE_WINDOW); needs xprobe.
close_box() {
  local win
  win=$(the_window) || fail "no game window to close"
  "$xprobe" close "${win%% *}"
}
# screens_said: the lines of the trace so far (for a failure's message).
screens_said() { grep -E '^(shown|moved|hidden|closed) ' "$work/game.log" 2>/dev/null | tail -n "${1:-12}" | paste -sd';' | sed 's/;/; /g'; }
# click X Y: one click, the moment the pointer is there, as a quick hand's;
# with click_pause set, that many seconds after the pointer arrived.
click() {
  if [ -n "${click_pause:-}" ]; then
    xdotool mousemove "$1" "$2"
    sleep "$click_pause"
    xdotool click 1
  else
    xdotool mousemove "$1" "$2" click 1
  fi
}

# For scripts that run at any scale: scaled SCALE sets screen to one on
# which the game opens its window SCALE (1 to 3) times larger.
scaled() {
  scale=$1
  case $scale in
    1) screen=1280x1024 ;;
    2) screen=1920x1400 ;;
    3) screen=2700x2000 ;;
    *) echo "scale 1, 2 or 3"; exit 2 ;;
  esac
}
# key KEY...: keys as a player presses them, then a moment for the game to answer.
key() {
  xdotool key --delay 80 "$@"
  sleep 0.3
}

# heading_width X Y: the width in pixels of the heading (in the theme's
# heading gold) of the initials box whose client area is at (X, Y) on the screen.
heading_width() {
  import -window root -crop 332x50+"$1"+"$(($2 + 10))" +repage "$work/heading.png" 2>/dev/null
  convert "$work/heading.png" -fill white -fuzz 25% -opaque '#fbf236' -fill black +opaque white -trim \
    -format '%w' info: 2>/dev/null
}
# heading_says X Y: what the heading of the initials box at (X, Y) says, as
# the player reads it: "Congratulations!" after a win, "GAME OVER" after the
# last life. Told apart by their width in the box's own font (24 points).
heading_says() {
  local font=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf w over won
  [ -f "$font" ] || font=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
  w=$(heading_width "$1" "$2")
  over=$(convert -font "$font" -pointsize 24 -density 96 label:"GAME OVER" -trim -format '%w' info:)
  won=$(convert -font "$font" -pointsize 24 -density 96 label:"Congratulations!" -trim -format '%w' info:)
  if [ -z "$w" ]; then echo "nothing"
  elif [ $((2 * w)) -gt $((over + won)) ]; then echo "Congratulations!"
  else echo "GAME OVER"
  fi
}
# field_drawn X Y: how much of the 576x576 play field at (X, Y) on the screen
# is not black, in percent: a field that shows its cave is mostly stone and
# floor; one that is never drawn stays black.
field_drawn() {
  import -window root -crop 576x576+"$1"+"$2" +repage "$work/field.png" 2>/dev/null
  convert "$work/field.png" -fill white +opaque black -colorspace gray -format '%[fx:int(100*mean)]' info:
}
