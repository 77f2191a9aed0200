#!/usr/bin/env bash
# The program used as a user uses it: starts its own X server (Xvfb, on a
# display number it finds free), the real program on it (xcb, never
# offscreen) against the simulated processor with its frame log, and the
# driver (tst_xsuite), which clicks, turns the wheel and types with real X
# input and checks the frames the processor received. The server, the
# program and the driver are ended on every way out of this script.
#
#   run_xsuite.sh PROGRAM DRIVER [driver arguments...]
set -euo pipefail

program=$1
driver=$2
shift 2

for tool in Xvfb xdotool xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "xsuite: $tool is missing (scripts/test.sh installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vornexa-xsuite.XXXXXX")
xvfb_pid=""
program_pid=""
driver_pid=""

# Ends a process this script started: with the signal given (TERM by
# default), then KILL once a bounded wait is over.
end_process() {
  local pid=$1 signal=${2:-TERM} i
  [ -n "$pid" ] || return 0
  kill -"$signal" "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  # The driver's test library answers TERM with a stack trace.
  end_process "$driver_pid" KILL
  end_process "$program_pid"
  end_process "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# The server and the program also end when this script is killed outright.
pdeathsig=()
if command -v setpriv >/dev/null && setpriv --pdeathsig KILL true 2>/dev/null; then
  pdeathsig=(setpriv --pdeathsig KILL --)
fi

# Xvfb picks a free display itself and writes its number once it takes
# connections. 96 dpi: the window is drawn at 100 %.
"${pdeathsig[@]}" Xvfb -displayfd 3 -screen 0 1600x1000x24 -dpi 96 -nolisten tcp \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 300; i++)); do
  grep -q '^[0-9]\+$' "$work/display" 2>/dev/null && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "xsuite: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q '^[0-9]\+$' "$work/display"; then
  echo "xsuite: Xvfb gave no display within 30 s" >&2
  exit 1
fi
display=":$(head -n 1 "$work/display")"

# The program with settings of its own (English, no device in use), on the
# X server, whatever the test run's platform is, and away from any desktop
# session's D-Bus (a session bus that is not there).
mkdir -m 700 "$work/config" "$work/runtime"
env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_FONT_DPI \
    -u WAYLAND_DISPLAY \
    DISPLAY="$display" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    VORNEXA_HID_BACKEND=simulator VORNEXA_SIM_LOG="$work/frames.log" \
    "${pdeathsig[@]}" "$program" >"$work/program.log" 2>&1 &
program_pid=$!

# In the background, so that a signal to this script is handled at once.
env DISPLAY="$display" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" \
    XSUITE_PROGRAM_PID="$program_pid" XSUITE_FRAME_LOG="$work/frames.log" \
    "${pdeathsig[@]}" "$driver" "$@" &
driver_pid=$!
status=0
wait "$driver_pid" || status=$?
driver_pid=""

# The driver closed the program by its close button: it must have ended by
# itself, with code 0.
if [ $status -eq 0 ]; then
  # Gone, or a zombie that this shell has not waited for yet.
  state=$(sed 's/.*) //' "/proc/$program_pid/stat" 2>/dev/null | cut -c1) || state=""
  if [ -n "$state" ] && [ "$state" != Z ]; then
    echo "xsuite: the program is still running after its window closed" >&2
    status=1
  else
    code=0
    wait "$program_pid" || code=$?
    program_pid=""
    if [ $code -ne 0 ]; then
      echo "xsuite: the program ended with code $code" >&2
      status=1
    fi
  fi
fi
if [ $status -ne 0 ] || [ -s "$work/program.log" ]; then
  echo "---- the program's output:"
  cat "$work/program.log"
fi
exit $status
