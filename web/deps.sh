#!/usr/bin/env bash
# The libraries of the browser build (SDL2, SDL2_ttf, freetype, zlib, libogg,
# libvorbis) built for WebAssembly from Debian's own source packages.
#
#   web/deps.sh [BUILD_FOLDER]     (default build-web)
#
# The sources come through an apt configuration of our own inside
# BUILD_FOLDER/deps (its own sources.list with the deb-src lines, its own
# lists and cache): the machine's apt sources are never touched. What is built
# goes into a cache outside the build folder, one folder a set of versions:
#
#   ${QUARROW_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quarrow/web-deps}/<key>
#
# where the key names each library's version, emscripten's, and a digest of
# this script (a change of a recipe builds them all again). A key already
# built is only named: the script prints the folder on its last line, and
# writes it to BUILD_FOLDER/deps/prefix for CMake. Each step says how long it
# took. No emscripten port is used (they are downloaded at build time).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(realpath -m "${1:-$root/build-web}")
work=$build/deps
cache_root=${QUARROW_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quarrow/web-deps}
jobs=${JOBS:-2}
# emcc runs its JavaScript parts with the machine's node, which finds
# Debian's node modules (acorn) only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The source packages, by their Debian names.
sources=(libsdl2 libsdl2-ttf freetype zlib libogg libvorbis)

step_start=0
step() { step_start=$(date +%s%N); echo "== $*"; }
done_step() {
  local ms=$((($(date +%s%N) - step_start) / 1000000))
  printf '== %s: %d.%d s\n' "$1" $((ms / 1000)) $((ms % 1000 / 100))
}

mkdir -p "$work"

# --- The private apt configuration -----------------------------------------
# The same mirror the machine installs from, for Debian 12's sources (its
# point releases; the security archive's sources cannot always be had).
mirror=$(grep -hoE '^(URIs:|deb) *(\[[^]]*\] *)?https?://[^ ]*/debian/?( |$)' \
           /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
         grep -oE 'https?://[^ ]*' | head -n1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
mirror=${mirror%/}

apt_dir=$work/apt
mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,parts,prefs,conf}
cat > "$apt_dir/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main
EOF
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::Etc::Preferences=$apt_dir/prefs/none"
  -o "Dir::Etc::PreferencesParts=$apt_dir/prefs"
  -o "Dir::State=$apt_dir"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::State::status=/var/lib/dpkg/status"
  -o "APT::Sandbox::User=root"
  -o "Debug::NoLocking=1"
  -o "Acquire::Languages=none"
)

emcc_version=$(emcc --version | head -n1 | grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | head -n1)
recipe=$(sha256sum "$0" | cut -c1-8)

# The newest version of each source package the lists name; nothing when the
# lists cannot be had (no network): then an earlier build of the same recipe
# and emscripten is taken as it is.
step "Reading the lists of Debian's sources ($mirror)"
if apt-get "${apt_opts[@]}" update -qq; then
  done_step "lists"
  declare -A version
  for s in "${sources[@]}"; do
    v=$(apt-cache "${apt_opts[@]}" showsrc "$s" 2>/dev/null |
        awk -v s="$s" '$1=="Package:"{p=$2} $1=="Version:" && p==s {print $2}' | sort -V | tail -n1)
    [ -n "$v" ] || { echo "deps.sh: no source package $s in the lists" >&2; exit 1; }
    version[$s]=$v
  done
  upstream() { local v=${version[$1]#*:}; v=${v%-*}; echo "${v%+*}"; }
  key="sdl2-$(upstream libsdl2)_ttf-$(upstream libsdl2-ttf)_freetype-$(upstream freetype)"
  key+="_zlib-$(upstream zlib)_ogg-$(upstream libogg)_vorbis-$(upstream libvorbis)"
  full=$(for s in "${sources[@]}"; do echo "$s=${version[$s]}"; done)
  key+="_emcc-$emcc_version-$(echo "$full $recipe" | sha256sum | cut -c1-8)"
else
  echo "deps.sh: Debian's lists cannot be read; looking for an earlier build" >&2
  key=$(cd "$cache_root" 2>/dev/null && ls -d *_emcc-"$emcc_version"-* 2>/dev/null |
        while read -r k; do [ -f "$k/recipe-$recipe" ] && echo "$k"; done | tail -n1 || true)
  [ -n "$key" ] || { echo "deps.sh: no earlier build to take" >&2; exit 1; }
fi
prefix=$cache_root/$key

if [ -f "$prefix/complete" ]; then
  echo "== Already built: $prefix"
  echo "$prefix" > "$work/prefix"
  echo "$prefix"
  exit 0
fi

# --- Fetching ---------------------------------------------------------------
src=$work/src
rm -rf "$src"
mkdir -p "$src"
step "Fetching the sources (${sources[*]})"
wanted=()
for s in "${sources[@]}"; do wanted+=("$s=${version[$s]}"); done
(cd "$src" && apt-get "${apt_opts[@]}" source -qq "${wanted[@]}" >"$work/fetch.log" 2>&1) ||
  { cat "$work/fetch.log"; exit 1; }
done_step "fetching"
srcdir() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }

# Everything is built into a folder beside the final one and moved into place
# at the end, so that a build cut short leaves nothing half-made under the key.
stage=$prefix.part
rm -rf "$stage"
mkdir -p "$stage"/{include,lib/pkgconfig}
cflags="-O2"
objs=$work/obj
rm -rf "$objs"

# A library from a list of C files with plain emcc: zlib's and libogg's CMake
# files fail under emscripten, and libvorbis needs nothing configure finds.
plain_lib() {  # NAME SRCDIR INCLUDE_FLAGS FILE...
  local name=$1 dir=$2 inc=$3
  shift 3
  local out=$objs/$name
  mkdir -p "$out"
  local list=()
  for f in "$@"; do
    local o=$out/$(basename "${f%.c}").o
    list+=("$o")
    echo "emcc $cflags $inc -c $dir/$f -o $o"
  done | xargs -P "$jobs" -I{} sh -c '{}'
  emar rcs "$stage/lib/lib$name.a" "${list[@]}"
}

# --- zlib -------------------------------------------------------------------
step "zlib ${version[zlib]}"
z=$(srcdir zlib)
plain_lib z "$z" "-I$z -DHAVE_UNISTD_H -DHAVE_STDARG_H" \
  adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
  infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
cp "$z/zlib.h" "$z/zconf.h" "$stage/include/"
done_step "zlib"

# --- libogg -----------------------------------------------------------------
step "libogg ${version[libogg]}"
o=$(srcdir libogg)
mkdir -p "$stage/include/ogg"
cat > "$stage/include/ogg/config_types.h" <<'EOF'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
EOF
cp "$o/include/ogg/ogg.h" "$o/include/ogg/os_types.h" "$stage/include/ogg/"
plain_lib ogg "$o/src" "-I$stage/include" bitwise.c framing.c
done_step "libogg"

# --- libvorbis (the decoder and vorbisfile; the game encodes nothing) -------
step "libvorbis ${version[libvorbis]}"
v=$(srcdir libvorbis)
plain_lib vorbis "$v/lib" "-I$stage/include -I$v/include -I$v/lib" \
  mdct.c smallft.c block.c envelope.c window.c lsp.c lpc.c analysis.c synthesis.c psy.c \
  info.c floor1.c floor0.c res0.c mapping0.c registry.c codebook.c sharedbook.c lookup.c bitrate.c
plain_lib vorbisfile "$v/lib" "-I$stage/include -I$v/include" vorbisfile.c
mkdir -p "$stage/include/vorbis"
cp "$v"/include/vorbis/{codec.h,vorbisfile.h} "$stage/include/vorbis/"
done_step "libvorbis"

# --- freetype (TrueType only: no compressed, bitmap-PNG or shaped fonts) ----
step "freetype ${version[freetype]}"
f=$(srcdir freetype)
emcmake cmake -S "$f" -B "$objs/freetype" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
  -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$objs/freetype.log" 2>&1 ||
  { cat "$objs/freetype.log"; exit 1; }
cmake --build "$objs/freetype" -j"$jobs" >>"$objs/freetype.log" 2>&1 || { tail -n 40 "$objs/freetype.log"; exit 1; }
cmake --install "$objs/freetype" >>"$objs/freetype.log" 2>&1
done_step "freetype"

# --- SDL2 (video on the page's canvas, audio through Web Audio, no threads) -
step "SDL2 ${version[libsdl2]}"
s=$(srcdir libsdl2)
emcmake cmake -S "$s" -B "$objs/sdl2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >"$objs/sdl2.log" 2>&1 ||
  { cat "$objs/sdl2.log"; exit 1; }
cmake --build "$objs/sdl2" -j"$jobs" >>"$objs/sdl2.log" 2>&1 || { tail -n 40 "$objs/sdl2.log"; exit 1; }
cmake --install "$objs/sdl2" >>"$objs/sdl2.log" 2>&1
done_step "SDL2"

# --- SDL2_ttf ---------------------------------------------------------------
step "SDL2_ttf ${version[libsdl2-ttf]}"
t=$(srcdir libsdl2-ttf)
emcmake cmake -S "$t" -B "$objs/ttf" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
  -DCMAKE_FIND_ROOT_PATH="$stage" -DCMAKE_PREFIX_PATH="$stage" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON \
  >"$objs/ttf.log" 2>&1 || { cat "$objs/ttf.log"; exit 1; }
cmake --build "$objs/ttf" -j"$jobs" >>"$objs/ttf.log" 2>&1 || { tail -n 40 "$objs/ttf.log"; exit 1; }
cmake --install "$objs/ttf" >>"$objs/ttf.log" 2>&1
done_step "SDL2_ttf"

for s in "${sources[@]}"; do echo "$s=${version[$s]}"; done > "$stage/versions"
echo "emscripten=$emcc_version" >> "$stage/versions"
touch "$stage/recipe-$recipe" "$stage/complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
rm -rf "$objs"
echo "$prefix" > "$work/prefix"
echo "$prefix"
