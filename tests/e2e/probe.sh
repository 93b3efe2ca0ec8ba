#!/usr/bin/env bash
# A probe of the platform layer against a real X server of its own: waitprobe
# checks that the message loop sleeps while nothing happens, wakes when the
# server says something, and lives through an event that comes right after a
# window closed; xerrorprobe checks which X errors reach the terminal;
# enlargeprobe checks the X server's enlarging of a picture box at scale 3.
#   probe.sh PROBE [XVFB-ARGS...]   (e.g. -extension MIT-SHM: a server without it)
set -u
probe=$1
shift
. "$(dirname "$0")/lib.sh"
need Xvfb xdotool
begin "$(basename "$probe")"
xserver 1280x1024 "$@"
"$probe" || fail "$(basename "$probe")"
