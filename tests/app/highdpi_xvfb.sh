#!/usr/bin/env bash
# Runs the high-DPI suite (tst_tarnexhighdpi, given as $1) on a desktop
# scaled as X11 scales it: an Xvfb server of its own whose resources say
# Xft.dpi 192, as a desktop at 200 % sets them, with room for the window at
# twice its pixels. The server is ended when the suite ends.
set -euo pipefail
suite=${1:?usage: highdpi_xvfb.sh <test program> [test functions]}
shift
tmp=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number; -noreset keeps the
# resources when the client that set them disconnects.
Xvfb -displayfd 3 -screen 0 2600x1600x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
server=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$tmp/xvfb.log"; echo "Xvfb did not start"; exit 1; }
  sleep 0.1
done
[ -s "$tmp/display" ] || { echo "Xvfb gave no display"; exit 1; }
export DISPLAY=":$(head -n 1 "$tmp/display")"
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192"
xprop -root RESOURCE_MANAGER | grep -q 'Xft.dpi:\\t192' || { echo "Xft.dpi not set"; exit 1; }
QT_QPA_PLATFORM=xcb "$suite" "$@"
