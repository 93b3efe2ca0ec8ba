#!/usr/bin/env bash
# The game for a web browser, from nothing to build-web/bin/ (what `make web`
# serves): the libraries for WebAssembly (web/deps.sh, cached outside the
# build), the native build's pictures, sounds and caves, then the program
# under emscripten. Each step says how long it took.
#
#   web/build.sh [NATIVE_BUILD [WEB_BUILD]]     (default build and build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
native=$(realpath -m "${1:-build}")
web=$(realpath -m "${2:-build-web}")
jobs=${JOBS:-2}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

timed() {  # NAME COMMAND...
  local name=$1 start
  shift
  start=$(date +%s%N)
  "$@"
  local ms=$((($(date +%s%N) - start) / 1000000))
  printf '== %s: %d.%d s\n' "$name" $((ms / 1000)) $((ms % 1000 / 100))
}

timed "libraries for the browser" web/deps.sh "$web"
deps=$(cat "$web/deps/prefix")

[ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native"
timed "native pictures, sounds and caves" cmake --build "$native" -j"$jobs" --target quarrow_assets quarrow_data

configure() {
  emcmake cmake -S . -B "$web" -DQUARROW_WEB=ON -DCMAKE_BUILD_TYPE=Release \
    -DQUARROW_WEB_DEPS="$deps" -DQUARROW_NATIVE_BUILD="$native" >"$web/configure.log" ||
    { cat "$web/configure.log"; exit 1; }
}
timed "configuring for the browser" configure
timed "the game for the browser" cmake --build "$web" -j"$jobs" --target quarrow

for f in quarrow.wasm quarrow.js quarrow.data; do
  printf '%-14s %6d KB\n' "$f" $(($(stat -c %s "$web/bin/$f") / 1024))
done
