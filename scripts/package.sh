#!/usr/bin/env bash
# Installs what building and packaging need (when missing), builds the
# program and the files installed with it, and makes the Debian package with
# CPack: build/vornexa_<version>_<arch>.deb, whose path it prints last.
# Install it with: sudo apt install ./build/vornexa_*.deb
set -euo pipefail
. "$(dirname "$0")/common.sh"

vx_install "${vx_run_packages[@]}" "${vx_package_packages[@]}"
build="${VORNEXA_BUILD_DIR:-$vx_root/build}"
vx_configure "$build"
# A build folder configured before the install rules existed learns them.
[ -f "$build/CPackConfig.cmake" ] || cmake "$build" >/dev/null
cmake --build "$build" --target vornexa vx_package_files -j"$vx_build_jobs"
rm -f "$build"/vornexa_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vornexa_*.deb)
echo "$deb"
