#!/usr/bin/env bash
# The message loop's sleep against a real X server: waitprobe checks that it
# sleeps while nothing happens, wakes when the server says something, and
# lives through an event that comes right after a window closed.
#   wait.sh WAITPROBE
set -u
probe=$1
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool
begin wait
xserver 1280x1024
"$probe" || fail "the sleep on the X connection"
