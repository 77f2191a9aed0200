#!/usr/bin/env bash
# Sets everything up, builds the program, its tests and benchmarks, and runs the
# tests (ctest, offscreen), then the short fuzz runs.
# VORNEXA_SANITIZE=1 does all of it on a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-time generators included), in its own folder.
set -euo pipefail
. "$(dirname "$0")/common.sh"

"$vx_root/scripts/setup.sh"
build=$(vx_build_dir)
vx_sanitizer_env
log="$build/ctest-summary.log"
status=0
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$vx_test_jobs") 2>&1 | tee "$log" \
  || status=$?
if [ -x "$vx_root/scripts/fuzz.sh" ]; then
  "$vx_root/scripts/fuzz.sh" || status=$?
fi
# ctest's summary last, so that it closes the output.
grep -E 'tests passed' "$log" | tail -n 1 || true
exit $status
