#!/usr/bin/env bash
# Builds the Debian package into a folder of its own, asks lintian about it
# and looks at what it holds: the layout of a Debian game and a hardened,
# stripped binary.
#   package.sh BUILD_DIR CPACK [release|sanitized]
# Exits 77 (skipped) when the packaging tools are not installed, and for a
# build with sanitizers, which is built to find faults, not to be shipped.
set -u
build=$(cd "$1" && pwd)
cpack=$2
if [ "${3:-release}" = sanitized ]; then
  echo "SKIPPED: a build with sanitizers is not packaged; the normal build's package is checked"
  exit 77
fi
for tool in lintian dpkg-shlibdeps dpkg-deb readelf objdump desktop-file-validate update-mime-database; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps test installs it)"
    exit 77
  fi
done

work=$(mktemp -d /tmp/quarrow-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

"$cpack" -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -20 "$work/cpack.log")"
deb=$(ls "$work"/*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
status=$?
grep -v 'running with root privileges' "$work/lintian.log"
[ "$status" -eq 0 ] || fail "lintian"

# What goes where.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/files"
for f in /usr/games/quarrow /usr/share/games/quarrow/data/m1.lvl /usr/share/games/quarrow/data/m50.lvl \
  /usr/share/games/quarrow/data/settings.txt /usr/share/games/quarrow/data/1.sco \
  /usr/share/games/quarrow/gfx/splash.bmp /usr/share/games/quarrow/SOMU/theme.mid \
  /usr/share/man/man6/quarrow.6.gz /usr/share/doc/quarrow/copyright /usr/share/doc/quarrow/changelog.Debian.gz \
  /usr/share/applications/quarrow.desktop /usr/share/metainfo/org.example.quarrow.metainfo.xml \
  /usr/share/mime/packages/quarrow.xml; do
  grep -qx "$f" "$work/files" || fail "the package lacks $f"
done
for size in 16 32 48 64 128 256; do
  grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/quarrow.png" "$work/files" || fail "no icon of $size pixels"
done
! grep -q '^/usr/bin/\|^/usr/lib/' "$work/files" || fail "files outside the places of a game: $(grep '^/usr/bin/\|^/usr/lib/' "$work/files")"

# The description says how the screens are worked: with the keyboard and a
# pad as well as the mouse.
dpkg-deb -f "$deb" Description >"$work/description"
grep -q 'keyboard' "$work/description" || fail "the description does not say the screens work with the keyboard"
! grep -q 'used with the mouse' "$work/description" || fail "the description says the screens need the mouse"

dpkg-deb -f "$deb" Depends | tee "$work/depends"
for p in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libvorbisfile3 libfluidsynth3 libc6 fonts-liberation2 timgm6mb-soundfont; do
  grep -q "$p" "$work/depends" || fail "Depends does not name $p"
done

# The binary as Debian hardens it.
dpkg-deb -x "$deb" "$work/root"
bin=$work/root/usr/games/quarrow
readelf -h "$bin" | grep -q 'Type:.*DYN' || fail "not a position-independent executable"
readelf -d "$bin" | grep -q 'FLAGS_1.*PIE' || fail "not marked PIE"
readelf -lW "$bin" | grep -q GNU_RELRO || fail "no RELRO"
readelf -d "$bin" | grep -q 'BIND_NOW\|FLAGS.*NOW' || fail "no BIND_NOW"
readelf --dyn-syms -W "$bin" | grep -q '__stack_chk_fail' || fail "no stack protector"
readelf --dyn-syms -W "$bin" | grep -q '__[a-z_]*_chk@' || fail "no fortified functions"
! readelf -S "$bin" | grep -q '\.debug_\|\.symtab' || fail "the binary is not stripped"
# Control-flow protection: the game's own code is built with
# -fcf-protection (its end-branch marks). The program as a whole is not
# marked IBT and SHSTK: the C library's start-up files of this Debian are not
# built for them, and its C library enables neither for programs anyway.
objdump -d --no-show-raw-insn "$bin" | grep -q 'endbr64' || fail "no end-branch marks: built without -fcf-protection"
# Stack clash protection: a frame larger than a page is grown a page at a
# time, each page touched (or \$0x0,(%rsp)), so that it cannot step over the
# guard page; no single allocation is larger than a page.
objdump -d --no-show-raw-insn "$bin" >"$work/disasm"
grep -qE 'or[lq]?[[:space:]]+\$0x0,(0x[0-9a-f]+)?\(%rsp\)' "$work/disasm" || fail "no stack clash probes"
while read -r size; do
  [ $((size)) -le 4096 ] || fail "a stack frame of $((size)) bytes is allocated at once, without probes"
done < <(grep -oE 'sub[q]?[[:space:]]+\$0x[0-9a-f]+,%rsp' "$work/disasm" | grep -oE '0x[0-9a-f]+')
# Debian's own checker (devscripts, installed by scripts/install-deps test) finds
# nothing missing. (It
# says "unknown" for stack clash protection unless the program has frames of
# a size known only at run time, which this one has not; the probes are
# checked above.)
command -v hardening-check >/dev/null 2>&1 || fail "hardening-check (devscripts) is not installed"
hardening-check "$bin" >"$work/hardening" 2>&1
cat "$work/hardening"
# Its control-flow line reads the IBT and SHSTK property, which the C
# library's start-up files of this Debian do not carry (see above).
! grep ': no' "$work/hardening" | grep -vq '^ Control flow integrity:' || fail "hardening-check finds a protection missing"
echo "hardened: PIE, RELRO, BIND_NOW, stack protector, fortified functions, end-branch marks, stack clash probes; stripped"

command -v appstreamcli >/dev/null 2>&1 || fail "appstreamcli (appstream) is not installed"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.example.quarrow.metainfo.xml" ||
  fail "the AppStream metadata is not valid"
# The menu entry, with its cave editor action, opens the files it names: a
# replay file is of a kind of its own, known by its name and its first
# bytes, and the game is what opens it. It names no folders (inode/directory):
# where no desktop names a file manager for folders, xdg-open takes the first
# program of the cache that claims them, and "quarrow" sorts before "thunar",
# so every folder opened (the Caves screen's own "Open Folder" too) would
# start the game.
desktop=$work/root/usr/share/applications/quarrow.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate: the menu entry is not valid"
grep -qx 'Exec=quarrow %f' "$desktop" || fail "the menu entry does not pass the file it opens: $(grep ^Exec= "$desktop")"
grep -qx 'MimeType=application/x-quarrow-replay;' "$desktop" || fail "the menu entry names no replay type"
grep -qx 'Exec=quarrow --edit' "$desktop" || fail "no action for the cave editor"
mkdir -p "$work/mime/packages"
cp "$work/root/usr/share/mime/packages/quarrow.xml" "$work/mime/packages/"
XDG_DATA_DIRS="$work" update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
[ ! -s "$work/mime.log" ] || fail "update-mime-database says: $(cat "$work/mime.log")"
grep -q ':application/x-quarrow-replay:\*\.replay' "$work/mime/globs2" || fail "no *.replay in the MIME globs: $(cat "$work/mime/globs2")"
grep -q 'quarrow replay ' "$work/mime/magic" || fail "the MIME magic does not know a replay's first bytes"
echo "desktop entry and replay MIME type: valid"

# The icons have an alpha channel (PNG colour type 6) at the size their folder names.
for size in 16 32 48 64 128 256; do
  icon=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/quarrow.png
  head=$(od -An -tx1 -j16 -N10 "$icon" | tr -d ' \n')
  [ "$head" = "$(printf '%08x%08x0806' "$size" "$size")" ] || fail "icon $size: width, height, depth and type are $head"
done
echo "PASSED"
