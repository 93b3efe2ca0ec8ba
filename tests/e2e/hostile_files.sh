#!/usr/bin/env bash
# The real game in a real window (Xvfb) with hostile files in its folders: a
# named pipe for the settings, a link to /dev/zero for the high scores, a
# picture claiming 60000 by 60000 pixels, a level with a title of a million
# characters, a high-score record of 5 MB. Each must end in a message or the
# menu, never a hang, and the game must end on SIGTERM within a second
# whatever it is showing.
#   hostile_files.sh BIN_DIR XPROBE [WM]
#     WM: none (a bare X server, the default) or openbox
# Exits 77 (skipped) when no X server for tests is installed.
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
wm=${3:-none}
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool
[ "$wm" != none ] && need "$wm" xprop
begin hostile
context=$wm
xserver
[ "$wm" != none ] && window_manager "$wm"
click_pause=0.3

SPLASH="798 598"; MENU="794 575"; TABLE="415 240"

# message [SECONDS]: waits for a message box (the one small window that is no
# screen of the game), prints "id x y w h".
message() {
  local t=${1:-15} line
  for _ in $(seq $((t * 10))); do
    line=$("$xprobe" list | awk '$4 >= 200 && $4 < 560 && !($4 == 415 && $5 == 240) { print; exit }')
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  return 1
}
# dismiss WHAT ID X Y W H: clicks the message box's OK button until it is
# gone, and says how many clicks that took. Without a window manager a click
# right after a window appeared is now and then credited to the window below
# it, and a player would simply click again: up to three clicks there. Under
# a window manager the first click must do it.
dismiss() {
  local what=$1 clicks
  shift
  for clicks in 1 2 3; do
    xdotool mousemove $(($2 + $4 / 2)) $(($3 + $5 - 25))
    sleep 0.3
    xdotool click 1
    for _ in $(seq 20); do
      if ! "$xprobe" list | awk -v id="$1" '$1 == id { found = 1 } END { exit !found }'; then
        echo "$what: closed by click $clicks on OK"
        return 0
      fi
      sleep 0.1
    done
    [ "$wm" = none ] || fail "$what: the first click on OK did not close it under $wm"
  done
  fail "$what did not close after 3 clicks on OK"
}

# A fresh copy of the game's folders, with pictures of its own to spoil.
fresh_own_pictures() {
  fresh
  rm "$work/game/gfx"
  mkdir "$work/game/gfx"
  cp "$bin"/gfx/* "$work/game/gfx/"
}
# terminate: SIGTERM, and the game must be gone within a second. A build with
# AddressSanitizer spends more than that in its own leak check at exit; it is
# given five.
limit=10
if ldd "$bin/quarrow" 2>/dev/null | grep -q libasan; then limit=50; fi
terminate() {
  kill -TERM "$gpid" 2>/dev/null
  for _ in $(seq "$limit"); do
    if ! kill -0 "$gpid" 2>/dev/null; then
      wait "$gpid"
      local rc=$?
      gpid=""
      [ "$rc" -eq 0 ] || fail "the game ended with status $rc on SIGTERM ($1)"
      return 0
    fi
    sleep 0.1
  done
  fail "the game did not end within $((limit / 10)) s of SIGTERM ($1)"
}

# A BMP header claiming 60000 by 60000 pixels of 24 bits, and a few bytes.
huge_bmp() {
  printf 'BM\x76\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00'
  printf '\x60\xea\x00\x00\x60\xea\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00'
  head -c 86 /dev/zero
}

echo "== a named pipe for the settings, a link to /dev/zero for the high scores"
fresh_own_pictures
rm "$work/game/data/settings.txt" "$work/game/data/1.sco"
mkfifo "$work/game/data/settings.txt"
ln -s /dev/zero "$work/game/data/1.sco"
start
window $SPLASH 10 >/dev/null || fail "no start-up picture"
read -r mid mx my mw mh < <(message 10) || fail "no message about the settings"
echo "settings message: ${mw}x${mh}"
terminate "a message box at start-up"
start
read -r mid mx my mw mh < <(message 10) || fail "no message about the settings"
dismiss "the settings message" "$mid" "$mx" "$my" "$mw" "$mh"
read -r _ mx my < <(window $MENU 10) || fail "no menu after the settings message"
click $((mx + 394)) $((my + 387))  # High Scores
read -r mid bx by bw bh < <(message 10) || fail "no message about the high scores"
echo "high-score message: ${bw}x${bh}"
dismiss "the high-score message" "$mid" "$bx" "$by" "$bw" "$bh"
window $TABLE 10 >/dev/null || fail "no (empty) table after the message"
terminate "the high-score table"
[ -L "$work/game/data/1.sco" ] || fail "1.sco is no longer the link it was"
echo "menu reached, messages shown, ended on SIGTERM"

echo "== a picture claiming 60000 by 60000 pixels, a level title of a million characters"
fresh_own_pictures
huge_bmp >"$work/game/gfx/splash.bmp"
huge_bmp >"$work/game/gfx/background1.bmp"
# The title is written ahead of the level's first line, too long for an argument.
{
  head -c 1048576 /dev/zero | tr '\0' 'T'
  level "" 300 'gems:18:*:1'
} >"$work/game/data/m1.lvl"
start
read -r mid mx my mw mh < <(message 10) || fail "no message about the start-up picture"
dismiss "the picture message" "$mid" "$mx" "$my" "$mw" "$mh"
read -r _ mx my < <(window $MENU 10) || fail "no menu after the picture message"
click $((mx + 394)) $((my + 311))  # Start Game
read -r mid lx ly lw lh < <(message 10) || fail "no message about the level"
echo "level message: ${lw}x${lh}"
dismiss "the level message" "$mid" "$lx" "$ly" "$lw" "$lh"
window $MENU 10 >/dev/null || fail "no menu after the level message"
terminate "the menu after a refused level"
echo "messages shown, back at the menu, ended on SIGTERM"

echo "== a high-score record of 5 MB"
fresh_own_pictures
{
  printf '7,"'
  head -c 5242880 /dev/zero | tr '\0' 'L'
  printf '","ABC"\r\n980,"7 - Deep Hall","ABC"\r\n'
} >"$work/game/data/1.sco"
cp "$work/game/data/1.sco" "$work/before.sco"
start
read -r _ mx my < <(window $MENU 15) || fail "no menu"
click $((mx + 394)) $((my + 387))  # High Scores
read -r _ tx ty < <(window $TABLE 10) || fail "the table did not open"
message 1 >/dev/null && fail "a message for a file within its cap"
# The table answers at once: its button closes it (the first click under a
# window manager; without one, as with a message, a player may need another).
sleep 0.5
for clicks in 1 2 3; do
  click $((tx + 208)) $((ty + 221))
  gone $TABLE 2 && break
  [ "$wm" = none ] || fail "the first click on the table's Close was lost under $wm"
done
present $TABLE && fail "the table did not close after $clicks clicks on Close"
echo "the table: closed by click $clicks on Close"
cmp -s "$work/before.sco" "$work/game/data/1.sco" || fail "1.sco changed"
terminate "the menu after the table"
echo "table shown and closed, file untouched, ended on SIGTERM"
echo "PASSED ($wm)"
