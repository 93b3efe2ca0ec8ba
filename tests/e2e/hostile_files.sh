#!/usr/bin/env bash
# The real game in a real window (Xvfb) with hostile files in its folders: a
# named pipe for the settings, a link to /dev/zero for the high scores, a
# picture claiming 60000 by 60000 pixels, a level with a title of a million
# characters, a high-score record of 5 MB. Each must end in a message or the
# menu, never a hang, and the game must end on SIGTERM whatever it is
# showing.
#   hostile_files.sh BIN_DIR XPROBE [WM]
#     WM: none (a bare X server, the default) or openbox
# Exits 77 (skipped) when no X server for tests is installed.
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
wm=${3:-none}
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool xwininfo
[ "$wm" != none ] && need "$wm" xprop
begin hostile
context=$wm
xserver
[ "$wm" != none ] && window_manager "$wm"
click_pause=0.3

# message [SECONDS]: waits for a message box, prints "id x y w h".
message() { screen MsgBox "${1:-15}"; }
# dismiss WHAT ID X Y W H: one click on the message box's OK button must
# close it (it is drawn in the game's one window, which has the click).
dismiss() {
  local what=$1
  shift
  xdotool mousemove $(($2 + $4 / 2)) $(($3 + $5 - 25))
  sleep 0.3
  xdotool click 1
  screen_gone MsgBox 2 || fail "$what: one click on OK did not close it"
  echo "$what: closed by a click on OK"
}

# A fresh copy of the game's folders, with pictures of its own to spoil.
fresh_own_pictures() {
  fresh
  rm "$work/game/gfx"
  mkdir "$work/game/gfx"
  cp "$bin"/gfx/* "$work/game/gfx/"
}
# terminate WHAT: SIGTERM, and the game must end with status 0. How long it
# takes is only told; one still there after 10 s (30 with AddressSanitizer,
# which runs its leak check at exit) hangs.
limit=100
if ldd "$bin/quarrow" 2>/dev/null | grep -q libasan; then limit=300; fi
terminate() {
  local t0
  t0=$(date +%s%N)
  kill -TERM "$gpid" 2>/dev/null
  for _ in $(seq "$limit"); do
    if ! kill -0 "$gpid" 2>/dev/null; then
      wait "$gpid"
      local rc=$?
      gpid=""
      [ "$rc" -eq 0 ] || fail "the game ended with status $rc on SIGTERM ($1)"
      echo "SIGTERM ($1): ended in $((($(date +%s%N) - t0) / 1000000)) ms"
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
screen Splash 10 >/dev/null || fail "no start-up picture"
read -r mid mx my mw mh < <(message 10) || fail "no message about the settings"
echo "settings message: ${mw}x${mh}"
terminate "a message box at start-up"
start
read -r mid mx my mw mh < <(message 10) || fail "no message about the settings"
dismiss "the settings message" "$mid" "$mx" "$my" "$mw" "$mh"
read -r _ mx my _ < <(screen Main 10) || fail "no menu after the settings message"
click $((mx + 394)) $((my + 387))  # High Scores
read -r mid bx by bw bh < <(message 10) || fail "no message about the high scores"
echo "high-score message: ${bw}x${bh}"
dismiss "the high-score message" "$mid" "$bx" "$by" "$bw" "$bh"
screen HighScores 10 >/dev/null || fail "no (empty) table after the message"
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
read -r _ mx my _ < <(screen Main 10) || fail "no menu after the picture message"
click $((mx + 394)) $((my + 311))  # Start Game
read -r mid lx ly lw lh < <(message 10) || fail "no message about the level"
echo "level message: ${lw}x${lh}"
dismiss "the level message" "$mid" "$lx" "$ly" "$lw" "$lh"
screen Main 10 >/dev/null || fail "no menu after the level message"
showing Game && fail "a game was shown with the refused level"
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
read -r _ mx my _ < <(screen Main 15) || fail "no menu"
click $((mx + 394)) $((my + 387))  # High Scores
read -r _ tx ty _ < <(screen HighScores 10) || fail "the table did not open"
message 1 >/dev/null && fail "a message for a file within its cap"
# The table answers at once: one click on its button closes it.
click $((tx + 208)) $((ty + 221))
screen_gone HighScores 2 || fail "one click on the table's Close did not close it"
echo "the table: closed by a click on Close"
cmp -s "$work/before.sco" "$work/game/data/1.sco" || fail "1.sco changed"
terminate "the menu after the table"
echo "table shown and closed, file untouched, ended on SIGTERM"
echo "PASSED ($wm)"
