#!/usr/bin/env bash
# Installs the Debian packages that building and testing need (when missing),
# then configures (once) and builds everything: program, tests, benchmarks.
# With VORNEXA_SANITIZE=1 the build has the sanitizers, in its own folder.
set -euo pipefail
. "$(dirname "$0")/common.sh"

vx_install "${vx_run_packages[@]}" "${vx_test_packages[@]}"
build=$(vx_build_dir)
vx_sanitizer_env
vx_configure "$build"
cmake --build "$build" -j"$vx_build_jobs"
