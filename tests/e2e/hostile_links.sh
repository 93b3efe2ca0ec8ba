#!/usr/bin/env bash
# The real game in a real window (Xvfb) with links and named pipes at every
# name it writes, and a pack someone shared that holds links: the settings
# and options saved from the Options screen, the editor's Ctrl+S, a pack's
# game lost (its scores, replay and links file saved) and its cave edited and
# saved. Every save writes its own file and nothing a link leads to, never
# waits on a pipe, and the game ends on SIGTERM with status 0. Then what
# killed copies leave half-made (a pack being added, a cave being tried, a
# new pack, a save) is gone after the next start, and an import ended by
# SIGTERM half-way leaves nothing.
#   hostile_links.sh BIN_DIR XPROBE
# Run it as the player it is meant for (not root: runuser -u PLAYER -- ...).
# Exits 77 (skipped) when no X server for tests is installed.
set -u
bin=$(cd "$1" && pwd)
xprobe=$2
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool xwininfo
begin hostile-links
xserver
click_pause=0.3

message() { screen MsgBox "${1:-15}"; }
# hold KEY SECONDS: the key held down as a player's finger would.
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.1
}
# terminate WHAT: SIGTERM; the game must end by itself with status 0.
terminate() {
  kill -TERM "$gpid" 2>/dev/null
  finish 30 0
  echo "SIGTERM ($1): ended with status 0"
}
# unchanged: every file of the player's outside the game's folders is as it was.
victims() {
  rm -rf "$work/victim"
  mkdir -p "$work/victim/folder"
  printf '7,"1 - Mine","VIC"\r\n' >"$work/victim/scores"
  printf 'the player'"'"'s own\n' >"$work/victim/notes.txt"
  printf '0,0,1\r\n' >"$work/victim/settings"
  printf 'Victim Name\nnobody\n' >"$work/victim/desc"
  printf 'the player'"'"'s own\n' >"$work/victim/folder/scores.txt"
  mkfifo "$work/victim/pipe"
  (cd "$work/victim" && find . -exec ls -ld --time-style=+%s {} + | awk '{print $1, $5, $6, $7}' | sort) >"$work/victim.list"
  md5sum "$work"/victim/scores "$work"/victim/notes.txt "$work"/victim/settings "$work"/victim/desc \
    "$work"/victim/folder/scores.txt >"$work/victim.sums"
}
unchanged() {
  md5sum --quiet -c "$work/victim.sums" || fail "$1: a file a link leads to was changed"
  diff <(cd "$work/victim" && find . -exec ls -ld --time-style=+%s {} + | awk '{print $1, $5, $6, $7}' | sort) \
    "$work/victim.list" || fail "$1: the folder links lead to was changed"
  [ -p "$work/victim/pipe" ] || fail "$1: the pipe is gone"
}
# regular FILE...: each is a file of its own, not a link.
regular() {
  local f
  for f in "$@"; do
    [ -f "$f" ] && [ ! -L "$f" ] || fail "$f is not a file of its own: $(ls -la "$f" 2>&1)"
  done
}
home=$work/home
caves=$home/.local/share/quarrow/caves
export HOME="$home" XDG_DATA_HOME="$home/.local/share" TMPDIR="$work/tmp"
mkdir -p "$home" "$TMPDIR"

echo "== settings and options saved past links and pipes at every name"
fresh
victims
d=$work/game/data
rm "$d/settings.txt"
ln -s "$work/victim/settings" "$d/settings.txt"
ln -s "$work/victim/scores" "$d/settings.txt.tmp"
mkfifo "$d/options.txt.tmp" "$d/1.sco.tmp"
ln -s "$work/victim/notes.txt" "$d/.options.txt.aaaaaaaa.tmp"
ln -s "$work/nothing" "$d/.settings.txt.aaaaaaaa.tmp"
start
read -r _ mx my _ < <(screen Main 15) || fail "no menu"
click $((mx + 394)) $((my + 349))  # Options
screen Options 5 >/dev/null || fail "no options"
key Escape
screen_gone Options 5 || fail "Esc did not close the options: the save waits"
screen Main 5 >/dev/null || fail "no menu after the options"
click $((mx + 394)) $((my + 349))  # Options, a second save
screen Options 5 >/dev/null || fail "no options the second time"
key Escape
screen_gone Options 5 || fail "Esc did not close the options the second time"
terminate "the menu after two saves"
unchanged "settings and options"
regular "$d/settings.txt" "$d/options.txt"
[ -p "$d/options.txt.tmp" ] && [ -p "$d/1.sco.tmp" ] && [ -L "$d/settings.txt.tmp" ] || fail "a stranger's pipe or link went"
[ ! -e "$work/nothing" ] || fail "a dangling link's target was made"
grep -q '^0,0,1' "$d/settings.txt" || fail "the settings were not saved: $(cat "$d/settings.txt")"
echo "saved past every link and pipe, nothing they lead to changed"

echo "== the editor's Ctrl+S past a link, then a pipe, at cave.lvl.tmp"
cp "$d/m1.lvl" "$work/cave.lvl"
ln -s "$work/victim/notes.txt" "$work/cave.lvl.tmp"
start --edit "$work/cave.lvl"
read -r _ ex ey _ < <(screen Editor 15) || fail "no editor"
xdotool mousemove $((ex + 300)) $((ey + 300))
sleep 0.3
click $((ex + 584 + 2 * 41 + 20)) $((ey + 22 + 20))  # the ruby in the palette
click $((ex + 9 * 32 + 16)) $((ey + 2 + 7 * 32 + 16))
key ctrl+s
unchanged "the editor's save past a link"
regular "$work/cave.lvl"
cmp -s "$work/cave.lvl" "$d/m1.lvl" && fail "the cave was not saved"
rm "$work/cave.lvl.tmp"
mkfifo "$work/cave.lvl.tmp"
click $((ex + 10 * 32 + 16)) $((ey + 2 + 7 * 32 + 16))
key ctrl+s
terminate "the editor after a save past a pipe"
[ -p "$work/cave.lvl.tmp" ] || fail "the pipe went"
unchanged "the editor's save past a pipe"
echo "saved, nothing a link leads to changed, no wait on the pipe"

echo "== --edit on a loop of links says it cannot be read"
ln -s "$work/loop.lvl" "$work/loop.lvl"
start --edit "$work/loop.lvl"
read -r _ bx by bw bh < <(message 15) || fail "no message about the loop of links"
grep -q 'loop.lvl: cannot be read.*symbolic links' "$work/game.log" || fail "the message does not say it: $(head -3 "$work/game.log")"
key Return
finish 10 1
[ -L "$work/loop.lvl" ] || fail "the link went"
echo "told: $(grep 'loop.lvl' "$work/game.log" | head -1)"

echo "== a shared pack holding links: played and lost, its scores and replay kept; edited and saved"
fresh 0,0,2  # "Hard"
victims
p=$caves/shared
mkdir -p "$p"
# A ruby three cells above Tamrek's start, and the shortest time on "Hard".
level "Shared" 50 'walls:ring' 'gems:10:8:1' >"$p/m1.lvl"
ln -s "$work/victim/scores" "$p/1.sco"
ln -s "$work/victim/notes.txt" "$p/1.sco.tmp"
ln -s "$work/victim/notes.txt" "$p/m1.lvl.tmp"
ln -s "$work/victim/pipe" "$p/pack.txt.tmp"
ln -s "$work/victim/desc" "$p/pack.txt"
ln -s "$work/victim/folder" "$p/replays"
start --caves shared
read -r _ gx gy _ < <(screen Game 15) || fail "the pack was not played"
xdotool mousemove $((gx + 700)) $((gy + 300))
sleep 1
hold Up 2  # the ruby: 5 points; then the clock ends every life
read -r _ ix iy _ < <(screen Initials 90) || fail "the game did not end in the initials box"
sleep 0.3
click $((ix + 278)) $((iy + 177))  # OK
screen HighScores 10 >/dev/null || fail "no table after the initials"
close_box
screen Main 10 >/dev/null || fail "no menu after the table"
unchanged "the pack's game kept"
regular "$p/1.sco"
grep -q '"1 - Mine","VIC"' "$p/1.sco" && grep -q '^5,"1 - Shared","AAA"' "$p/1.sco" ||
  fail "the pack's 1.sco does not hold both games: $(cat "$p/1.sco")"
[ -d "$p/replays" ] && [ ! -L "$p/replays" ] || fail "the pack's replays/ is not a folder of its own"
ls "$p"/replays/*.replay >/dev/null 2>&1 || fail "no replay in the pack's folder: $(ls -la "$p/replays")"
regular "$p/replays/scores.txt"
key c
read -r _ cx cy _ < <(screen Caves 10) || fail "no Caves screen"
key Down Tab Tab Tab Return  # the pack, then "Edit"
read -r _ ex ey _ < <(screen Editor 15) || fail "no editor on the pack"
xdotool mousemove $((ex + 300)) $((ey + 300))
sleep 0.3
click $((ex + 584 + 2 * 41 + 20)) $((ey + 22 + 20))
click $((ex + 9 * 32 + 16)) $((ey + 2 + 7 * 32 + 16))
key ctrl+s
sleep 0.5
terminate "the editor on the shared pack"
unchanged "the shared pack edited"
regular "$p/m1.lvl"
[ -L "$p/pack.txt" ] && [ -L "$p/m1.lvl.tmp" ] && [ -L "$p/pack.txt.tmp" ] || fail "a stranger's link went"
grep -q '^0,0,0,0,0,0,0,0,0,1,' "$p/m1.lvl" || fail "the cave was not saved: $(sed -n 37p "$p/m1.lvl")"
echo "the pack's own files written, nothing its links lead to"

echo "== what killed copies left half-made goes at the next start"
fresh
(exit 0) &
gone=$!
wait "$gone"
mkdir -p "$caves/.adding-$gone-far" "$caves/.mine..new-$gone" "$caves/.old..new" "$caves/.adding-$$-busy" \
  "$TMPDIR/quarrow-try-$gone-Ab3dE9" "$TMPDIR/quarrow-try-$$-Zz9Zz9"
for f in "$caves/.adding-$gone-far/m1.lvl" "$caves/.mine..new-$gone/pack.txt" "$TMPDIR/quarrow-try-$gone-Ab3dE9/m1.lvl" \
  "$d/.settings.txt.Qw3rTy12.tmp" "$d/1.sco.tmp"; do
  echo "half" >"$f"
done
ln -s "$work/victim" "$caves/.adding-$gone-link"
start
screen Main 15 >/dev/null || fail "no menu"
for f in "$caves/.adding-$gone-far" "$caves/.mine..new-$gone" "$caves/.old..new" "$TMPDIR/quarrow-try-$gone-Ab3dE9" \
  "$d/.settings.txt.Qw3rTy12.tmp" "$d/1.sco.tmp"; do
  [ ! -e "$f" ] || fail "$f was left after the start"
done
[ -d "$caves/.adding-$$-busy" ] && [ -d "$TMPDIR/quarrow-try-$$-Zz9Zz9" ] || fail "what a running copy makes went"
[ -L "$caves/.adding-$gone-link" ] || fail "a link of a leftover's name went"
terminate "the menu after the start that tidied"
unchanged "the tidying start"
echo "gone, and only those"

echo "== a try killed, then the next start"
start --edit
read -r _ ex ey _ < <(screen Editor 15) || fail "no editor"
xdotool mousemove $((ex + 300)) $((ey + 300))
sleep 0.3
click $((ex + 584 + 2 * 41 + 20)) $((ey + 22 + 20))  # a ruby, to have a cave to try
click $((ex + 9 * 32 + 16)) $((ey + 2 + 7 * 32 + 16))
key F5
screen Game 10 >/dev/null || fail "F5 started no game"
tried=$(ls -d "$TMPDIR"/quarrow-try-"$gpid"-* 2>/dev/null | head -1)
[ -n "$tried" ] && [ -f "$tried/m1.lvl" ] || fail "no try folder: $(ls "$TMPDIR")"
kill -9 "$gpid"
wait "$gpid" 2>/dev/null
gpid=""
start
screen Main 15 >/dev/null || fail "no menu"
[ ! -e "$tried" ] || fail "the killed try's folder is still there"
terminate "the menu after the start"
echo "the killed try's folder went"

echo "== an import ended by SIGTERM half-way leaves nothing; one killed leaves what the next start removes"
big=$work/sent/big
mkdir -p "$big"
# Fifty caves of nearly 8 MiB: blank lines before the level time.
{
  printf 'Big\n1\nhall.mid\n1\n'
  head -c 8000000 /dev/zero | tr '\0' '\n'
  level "Big" 300 'walls:ring' | tail -n +5
} >"$big/m1.lvl"
for n in $(seq 2 50); do cp "$big/m1.lvl" "$big/m$n.lvl"; done
printf 'Big Pack\nSender\n' >"$big/pack.txt"
for way in TERM KILL; do
  start "$big"
  read -r _ ax ay _ < <(screen AddPack 120) || fail "no question whether to add the pack"
  xdotool mousemove $((ax + 300)) $((ay + 100))
  sleep 0.3
  xdotool key Return  # "Add"
  sleep 0.4
  adding=$(ls -d "$caves"/.adding-"$gpid"-* 2>/dev/null | head -1)
  [ -n "$adding" ] || echo "(no copy in progress seen at the signal)"
  if [ "$way" = TERM ]; then
    terminate "an import half-way"
    ls -d "$caves"/.adding-* 2>/dev/null | grep -v -e "-busy" -e "-link" && fail "SIGTERM left a half-made pack"
    [ ! -e "$caves/big" ] || fail "SIGTERM left the pack added"
    echo "SIGTERM: nothing left"
  else
    kill -9 "$gpid"
    wait "$gpid" 2>/dev/null
    gpid=""
    rm -rf "$caves/big"
    start
    screen Main 15 >/dev/null || fail "no menu"
    ls -d "$caves"/.adding-* 2>/dev/null | grep -v -e "-busy" -e "-link" && fail "the killed import's folder is still there"
    terminate "the menu after a killed import"
    echo "killed: ${adding:-nothing} left, gone after the next start"
  fi
done
unchanged "the imports"
echo "PASSED"
