#!/usr/bin/env bash
# Installs what building and running need (when missing), builds the program
# alone (configuring only a new build folder) and starts it. It needs a
# display; later starts can run build/app/vornexa directly.
set -euo pipefail
. "$(dirname "$0")/common.sh"

vx_install "${vx_run_packages[@]}"
build="${VORNEXA_BUILD_DIR:-$vx_root/build}"
vx_configure "$build"
cmake --build "$build" --target vornexa -j"$vx_build_jobs"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # The command that starts it on a virtual display, as this run was asked.
  cmd="xvfb-run -a $(printf '%q' "$build/app/vornexa")"
  [ $# -eq 0 ] || cmd+=" $(printf '%q ' "$@")"
  [ -z "${VORNEXA_HID_BACKEND:-}" ] || cmd="VORNEXA_HID_BACKEND=$(printf '%q' "$VORNEXA_HID_BACKEND") $cmd"
  {
    echo "run.sh: built $build/app/vornexa, but there is no display to show it on."
    echo "        Start it from a desktop session, or on a virtual display with xvfb-run"
    if command -v xvfb-run >/dev/null 2>&1; then
      echo "        (from the Debian package xvfb, installed here):"
    else
      echo "        (from the Debian package xvfb: sudo apt-get install xvfb):"
    fi
    echo "          ${cmd% }"
  } >&2
  exit 1
fi
exec "$build/app/vornexa" "$@"
