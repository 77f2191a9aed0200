#!/usr/bin/env bash
# Sets everything up, builds the program, its tests and benchmarks, and runs the
# tests (ctest, offscreen), then the short fuzz runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="${VORNEXA_BUILD_DIR:-$root/build}"
log="$build/ctest-summary.log"
status=0
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)") 2>&1 | tee "$log" \
  || status=$?
if [ -x "$root/scripts/fuzz.sh" ]; then
  "$root/scripts/fuzz.sh" || status=$?
fi
# ctest's summary last, so that it closes the output.
grep -E 'tests passed' "$log" | tail -n 1 || true
exit $status
