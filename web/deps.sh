#!/usr/bin/env bash
# The libraries of the browser build (SDL2, SDL2_ttf, freetype, zlib, libogg,
# libvorbis) built for WebAssembly from Debian's own source packages.
#
#   web/deps.sh [BUILD_FOLDER]     (default build-web)
#
# The sources come through an apt configuration of our own inside
# BUILD_FOLDER/deps (its own sources.list with a deb-src line, its own lists
# and cache): the machine's apt sources are never touched. What is built goes
# into a cache outside the build folder, one folder a library:
#
#   ${QUARROW_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quarrow/web-deps}/<library>-<version>_emcc-<version>-<digest>
#
# where the digest covers the library's Debian version, its recipe below and
# the folders of the libraries it is built on: a changed recipe builds that library (and what is
# built on it) again, nothing else. A library already built is taken as it
# is, without fetching its sources. The folder the game's CMake reads joins
# them all (set-<versions>_emcc-<version>-<digest>, beside them); the script
# prints it on its last line and writes it to BUILD_FOLDER/deps/prefix. Each
# step says how long it took. No emscripten port is used: they are
# downloaded at build time.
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

step_start=0
step() { step_start=$(date +%s%N); echo "== $*"; }
done_step() {
  local ms=$((($(date +%s%N) - step_start) / 1000000))
  printf '== %s: %d.%d s\n' "$1" $((ms / 1000)) $((ms % 1000 / 100))
}

mkdir -p "$work" "$cache_root"
emcc_says=$(emcc --version)
emcc_version=$(grep -m1 -oE '[0-9]+\.[0-9]+\.[0-9]+' <<<"$emcc_says")

# --- The private apt configuration -----------------------------------------
# The same mirror the machine installs from, for Debian 12's sources (its
# point releases; the security archive's sources cannot always be had).
mirror=$(grep -hoE '^(URIs:|deb) *(\[[^]]*\] *)?https?://[^ ]*/debian/?( |$)' \
           /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
         grep -oE 'https?://[^ ]*' | head -n1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
mirror=${mirror%/}

apt_dir=$work/apt
mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,parts,prefs}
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

# --- The recipes --------------------------------------------------------------
# Each builds the library from its unpacked source ($1) into a folder ($2) with
# include/ and lib/; $deps_inc and $deps_dirs name the folders of the
# libraries it is built on.

# A library from a list of C files with plain emcc: zlib's and libogg's CMake
# files fail under emscripten, and libvorbis needs nothing configure finds.
plain_lib() {  # NAME OUT SRCDIR CFLAGS FILE...
  local name=$1 out=$2 dir=$3 flags=$4
  shift 4
  local objs=$work/obj/$name list=() f
  rm -rf "$objs"
  mkdir -p "$objs" "$out/lib"
  for f in "$@"; do list+=("$objs/$(basename "${f%.c}").o"); done
  for f in "$@"; do
    printf '%s\0' "emcc -O2 $flags -c $dir/$f -o $objs/$(basename "${f%.c}").o"
  done | xargs -0 -P "$jobs" -n 1 sh -c
  emar rcs "$out/lib/lib$name.a" "${list[@]}"
}

cmake_lib() {  # NAME SRC OUT CMAKE_ARGS...
  local name=$1 src=$2 out=$3
  shift 3
  local objs=$work/obj/$name
  rm -rf "$objs"
  { emcmake cmake -S "$src" -B "$objs" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
      -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$objs" -j"$jobs" &&
    cmake --install "$objs"; } >"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log"; exit 1; }
}

recipe_zlib() {
  plain_lib z "$2" "$1" "-I$1 -DHAVE_UNISTD_H -DHAVE_STDARG_H" \
    adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
    infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  mkdir -p "$2/include"
  cp "$1/zlib.h" "$1/zconf.h" "$2/include/"
}

recipe_libogg() {
  mkdir -p "$2/include/ogg"
  cat > "$2/include/ogg/config_types.h" <<'EOF'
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
  cp "$1/include/ogg/ogg.h" "$1/include/ogg/os_types.h" "$2/include/ogg/"
  plain_lib ogg "$2" "$1/src" "-I$2/include" bitwise.c framing.c
}

# The decoder and vorbisfile; the game encodes nothing.
recipe_libvorbis() {
  plain_lib vorbis "$2" "$1/lib" "$deps_inc -I$1/include -I$1/lib" \
    mdct.c smallft.c block.c envelope.c window.c lsp.c lpc.c analysis.c synthesis.c psy.c \
    info.c floor1.c floor0.c res0.c mapping0.c registry.c codebook.c sharedbook.c lookup.c bitrate.c
  plain_lib vorbisfile "$2" "$1/lib" "$deps_inc -I$1/include" vorbisfile.c
  mkdir -p "$2/include/vorbis"
  cp "$1"/include/vorbis/{codec.h,vorbisfile.h} "$2/include/vorbis/"
}

# TrueType fonts only: no compressed, PNG-bitmap or shaped ones.
recipe_freetype() {
  cmake_lib freetype "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# Video on the page's canvas, sound through Web Audio, no threads, no
# loading of shared libraries.
recipe_libsdl2() {
  cmake_lib sdl2 "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

recipe_libsdl2_ttf() {
  cmake_lib ttf "$1" "$2" -DCMAKE_FIND_ROOT_PATH="$deps_dirs" -DCMAKE_PREFIX_PATH="$deps_dirs" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
}

# The source packages by their Debian names, in build order, each with what
# it is built on.
sources=(zlib libogg libvorbis freetype libsdl2 libsdl2-ttf)
declare -A built_on=([libvorbis]="libogg" [libsdl2-ttf]="libsdl2 freetype")
declare -A short=([zlib]=zlib [libogg]=ogg [libvorbis]=vorbis [freetype]=freetype [libsdl2]=sdl2 [libsdl2-ttf]=ttf)

# --- The versions -------------------------------------------------------------
# The newest of each source package the lists name. Without the lists (no
# network) the newest folders already built are taken.
step "Reading the lists of Debian's sources ($mirror)"
declare -A version folder
if apt-get "${apt_opts[@]}" update -qq; then
  done_step "lists"
  for s in "${sources[@]}"; do
    v=$(apt-cache "${apt_opts[@]}" showsrc "$s" 2>/dev/null |
        awk -v s="$s" '$1=="Package:"{p=$2} $1=="Version:" && p==s {print $2}' | sort -V | tail -n1)
    [ -n "$v" ] || { echo "deps.sh: no source package $s in the lists" >&2; exit 1; }
    version[$s]=$v
  done
else
  echo "deps.sh: Debian's lists cannot be read; taking what was built before" >&2
  offline=1
fi

upstream() { local v=${1#*:}; v=${v%-*}; v=${v%+*}; echo "${v%.dfsg}"; }

# A library's folder in the cache: its name and versions, and a digest of
# its recipe and of the folders it is built on.
for s in "${sources[@]}"; do
  fn=recipe_${s//-/_}
  body=$(declare -f "$fn"; declare -f plain_lib cmake_lib)
  ons=""
  for d in ${built_on[$s]:-}; do ons+=" ${folder[$d]}"; done
  if [ -n "${offline:-}" ]; then
    f=$(ls -dt "$cache_root/${short[$s]}"-*_emcc-"$emcc_version"-* 2>/dev/null | grep -v '\.part$' | head -n1 || true)
    [ -n "$f" ] && [ -f "$f/complete" ] || { echo "deps.sh: nothing built before for $s" >&2; exit 1; }
    folder[$s]=$f
    version[$s]=$(cat "$f/version")
  else
    digest=$(echo "$body $ons ${version[$s]}" | sha256sum | cut -c1-8)
    folder[$s]=$cache_root/${short[$s]}-$(upstream "${version[$s]}")_emcc-$emcc_version-$digest
  fi
done

# --- Fetching what is not built yet -------------------------------------------
wanted=()
for s in "${sources[@]}"; do
  [ -f "${folder[$s]}/complete" ] || wanted+=("$s=${version[$s]}")
done
src=$work/src
if [ ${#wanted[@]} -gt 0 ]; then
  rm -rf "$src"
  mkdir -p "$src"
  step "Fetching the sources of ${wanted[*]}"
  (cd "$src" && apt-get "${apt_opts[@]}" source -qq "${wanted[@]}" >"$work/fetch.log" 2>&1) ||
    { cat "$work/fetch.log"; exit 1; }
  done_step "fetching"
fi

# --- Building -------------------------------------------------------------------
for s in "${sources[@]}"; do
  out=${folder[$s]}
  if [ -f "$out/complete" ]; then
    echo "== $s ${version[$s]}: built before ($out)"
    continue
  fi
  deps_inc="" deps_dirs=""
  for d in ${built_on[$s]:-}; do
    deps_inc+=" -I${folder[$d]}/include"
    deps_dirs+="${deps_dirs:+;}${folder[$d]}"
  done
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$s-[0-9]*" | head -n1)
  step "$s ${version[$s]}"
  # Built beside the final folder and moved into place at the end, so that a
  # build cut short leaves nothing half-made under the name.
  rm -rf "$out.part"
  mkdir -p "$out.part"
  "recipe_${s//-/_}" "$dir" "$out.part"
  echo "${version[$s]}" > "$out.part/version"
  touch "$out.part/complete"
  rm -rf "$out"
  mv "$out.part" "$out"
  done_step "$s"
done
rm -rf "$work/obj"

# --- The folder the game's CMake reads ----------------------------------------
name="sdl2-$(upstream "${version[libsdl2]}")_ttf-$(upstream "${version[libsdl2-ttf]}")"
name+="_freetype-$(upstream "${version[freetype]}")_zlib-$(upstream "${version[zlib]}")"
name+="_ogg-$(upstream "${version[libogg]}")_vorbis-$(upstream "${version[libvorbis]}")"
all=$(for s in "${sources[@]}"; do echo "${folder[$s]}"; done)
prefix=$cache_root/set-${name}_emcc-$emcc_version-$(echo "$all" | sha256sum | cut -c1-8)
if [ ! -f "$prefix/complete" ]; then
  rm -rf "$prefix.part"
  mkdir -p "$prefix.part"
  for s in "${sources[@]}"; do
    cp -a "${folder[$s]}/include" "${folder[$s]}/lib" "$prefix.part/"
    echo "$s=${version[$s]} $(basename "${folder[$s]}")" >> "$prefix.part/versions"
  done
  echo "emscripten=$emcc_version" >> "$prefix.part/versions"
  touch "$prefix.part/complete"
  rm -rf "$prefix"
  mv "$prefix.part" "$prefix"
fi
echo "$prefix" > "$work/prefix"
echo "$prefix"
