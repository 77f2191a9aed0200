#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, -fsanitize=fuzzer,address) in their own
# build folder and runs each for a short bounded time on a generated seed
# corpus. Exits non-zero when a target crashes or fails its checks.
#   VORNEXA_FUZZ_DIR   build folder (default fuzz/ in $VORNEXA_BUILD_DIR or build/)
#   VORNEXA_FUZZ_TIME  seconds per target (default 20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VORNEXA_FUZZ_DIR:-${VORNEXA_BUILD_DIR:-$root/build}/fuzz}"
seconds="${VORNEXA_FUZZ_TIME:-20}"

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (Debian packages clang, libclang-rt-14-dev)" >&2
  exit 1
fi

cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

corpus="$build/corpus"
"$build/fuzz_seeds" "$corpus"

status=0
for t in presetfile framereceiver; do
  artifacts="$build/artifacts/$t"
  mkdir -p "$artifacts"
  extra=()
  [ -f "$root/tests/fuzz/$t.dict" ] && extra+=(-dict="$root/tests/fuzz/$t.dict")
  # Qt 5.15's JSON parser leaks a few containers on some malformed input
  # (inside QJsonDocument::fromJson, not in our code): no leak check there.
  asan="${ASAN_OPTIONS:-}"
  if [ "$t" = presetfile ]; then
    extra+=(-detect_leaks=0)
    asan="detect_leaks=0${asan:+:$asan}"
  fi
  echo "fuzz_$t: ${seconds}s"
  if ! ASAN_OPTIONS="$asan" "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "${extra[@]}" \
        "$corpus/$t" >"$build/fuzz_$t.log" 2>&1; then
    echo "fuzz_$t FAILED (log: $build/fuzz_$t.log, inputs: $artifacts)" >&2
    tail -n 40 "$build/fuzz_$t.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$build/fuzz_$t.log" || true
  fi
done
exit $status
