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
  echo "run.sh: built $build/app/vornexa, but there is no display to show it on" >&2
  echo "        (start it from a desktop session, or under xvfb-run)" >&2
  exit 1
fi
exec "$build/app/vornexa" "$@"
