#!/usr/bin/env bash
# The game builds where X11's headers are not installed: the whole tree is
# configured as if they were missing (QUARROW_X11 off, X11 not to be found),
# and the platform layer, the only code the option changes, is built and its
# headless tests run on it.
#   no_x11.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
out=$2
rm -rf "$out"
cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Debug -DQUARROW_X11=OFF -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON >"$out.log" 2>&1 ||
  { cat "$out.log"; echo "FAILED: configuring without X11"; exit 1; }
grep -q "QUARROW_X11:BOOL=OFF" "$out/CMakeCache.txt" || { echo "FAILED: X11 was not left out"; exit 1; }
cmake --build "$out" -j2 --target test_platform >>"$out.log" 2>&1 ||
  { tail -40 "$out.log"; echo "FAILED: building without X11"; exit 1; }
if nm -u "$out/bin/test_platform" | grep -q ' X[A-Z]'; then
  echo "FAILED: the platform still calls Xlib:"; nm -u "$out/bin/test_platform" | grep ' X[A-Z]' | head; exit 1
fi
"$out/bin/test_platform" --gtest_brief=1
