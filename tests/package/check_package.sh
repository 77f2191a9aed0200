#!/usr/bin/env bash
# Checks of the Debian package that scripts/package.sh makes, without
# installing it: check_package.sh <check>, with the package and what it must
# hold in the environment (tests/package.cmake sets it):
#   VX_DEB            the package file
#   VX_APP_ID         the application id (desktop entry, metadata, icons)
#   VX_UDEV_RULES     the folder of udev's rules the rule goes into
#   VX_ICON_SIZES     the icon sizes, blank separated
# Checks:
#   files     the file list, file name, control fields, no maintainer scripts
#   metadata  desktop-file-validate and appstreamcli validate on the files
#             as the package carries them; icons of the sizes they claim
#   lintian   lintian: no error and no warning (the package needs no
#             overrides; its informational tags are printed)
#   runs      the program taken out of the package starts offscreen against
#             the simulated processor and links: the simulator's frame log
#             shows the full read answered and the idle link's status poll
set -euo pipefail

check=${1:?usage: check_package.sh files|metadata|lintian|runs}
deb=${VX_DEB:?}
[ -f "$deb" ] || { echo "no package at $deb (scripts/package.sh makes it)"; exit 1; }
tmp=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

extract() {
  mkdir -p "$tmp/root"
  dpkg-deb -x "$deb" "$tmp/root"
}

check_files() {
  local arch version expected actual
  version=$(dpkg-deb -f "$deb" Version)
  arch=$(dpkg-deb -f "$deb" Architecture)
  [ "$(basename "$deb")" = "vornexa_${version}_${arch}.deb" ] || fail "file name $(basename "$deb")"
  [ "$(dpkg-deb -f "$deb" Package)" = vornexa ] || fail "package name"

  expected=$(
    echo "$VX_UDEV_RULES/60-vornexa.rules"
    echo /usr/bin/vornexa
    echo "/usr/share/applications/$VX_APP_ID.desktop"
    echo /usr/share/doc/vornexa/changelog.gz
    echo /usr/share/doc/vornexa/copyright
    for s in $VX_ICON_SIZES; do echo "/usr/share/icons/hicolor/${s}x${s}/apps/$VX_APP_ID.png"; done
    echo /usr/share/man/man1/vornexa.1.gz
    echo "/usr/share/metainfo/$VX_APP_ID.metainfo.xml"
  )
  actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's#^\./#/#')
  if [ "$(sort <<<"$expected")" != "$(sort <<<"$actual")" ]; then
    diff <(sort <<<"$expected") <(sort <<<"$actual") || true
    fail "the package's files differ from the list (< expected, > in the package)"
  fi
  dpkg-deb -c "$deb" | awk '$2 != "root/root" {exit 1}' || fail "a file not owned by root"

  # Run-time dependencies from the binary, and the font the style sheet names.
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for d in libqt5widgets5 libqt5gui5 libqt5core5a libudev1 libc6 fonts-wqy-microhei; do
    grep -qE "(^|, )$d( |,|$)" <<<"$depends" || fail "Depends lacks $d: $depends"
  done

  # No maintainer scripts: the control archive holds the fields and sums only.
  mkdir -p "$tmp/control"
  dpkg-deb -e "$deb" "$tmp/control"
  local extra
  extra=$(ls "$tmp/control" | grep -vxE 'control|md5sums' || true)
  [ -z "$extra" ] || fail "control files besides control and md5sums: $extra"

  extract
  grep -q 'ATTRS{idVendor}=="0483", ATTRS{idProduct}=="5750", TAG+="uaccess"' \
      "$tmp/root$VX_UDEV_RULES/60-vornexa.rules" || fail "the udev rule lacks the uaccess tag"
  echo "files: ok"
}

check_metadata() {
  extract
  local desktop="$tmp/root/usr/share/applications/$VX_APP_ID.desktop"
  local metainfo="$tmp/root/usr/share/metainfo/$VX_APP_ID.metainfo.xml"
  local out
  # Errors fail the validator; its warnings fail here too. Hints may stay.
  out=$(desktop-file-validate "$desktop" 2>&1) || { echo "$out"; fail "desktop-file-validate"; }
  echo "$out"
  ! grep -qE ': (error|warning):' <<<"$out" || fail "desktop-file-validate warned"
  grep -qx "Icon=$VX_APP_ID" "$desktop" || fail "the desktop entry names another icon"
  grep -qx "Exec=vornexa" "$desktop" || fail "the desktop entry starts another program"
  grep -qx "Terminal=false" "$desktop" || fail "the desktop entry asks for a terminal"

  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || { echo "$out"; fail "appstreamcli validate"; }
  echo "$out"
  grep -q "<id>$VX_APP_ID</id>" "$metainfo" || fail "the metadata has another id"
  grep -q "<launchable type=\"desktop-id\">$VX_APP_ID.desktop</launchable>" "$metainfo" \
      || fail "the metadata launches another desktop entry"

  local s png
  for s in $VX_ICON_SIZES; do
    png="$tmp/root/usr/share/icons/hicolor/${s}x${s}/apps/$VX_APP_ID.png"
    file -b "$png" | grep -q "PNG image data, $s x $s," || fail "icon $png: $(file -b "$png")"
  done
  echo "metadata: ok"
}

check_lintian() {
  local out status=0
  # Root is warned about and harmless here: lintian only reads the file.
  out=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || status=$?
  grep -v '^running with root privileges is not recommended!$' <<<"$out" || true
  [ $status -eq 0 ] || fail "lintian found errors or warnings"
  echo "lintian: ok"
}

check_runs() {
  extract
  local bin="$tmp/root/usr/bin/vornexa" log="$tmp/sim.log"
  [ -x "$bin" ] || fail "no program in the package"
  ldd "$bin" | grep -q 'not found' && { ldd "$bin"; fail "a library of the program is missing"; }
  mkdir -p "$tmp/config"
  # Its own settings, offscreen, and the simulated processor with its log.
  (cd "$tmp" && exec env XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp" \
      QT_QPA_PLATFORM=offscreen VORNEXA_HID_BACKEND=simulator VORNEXA_SIM_LOG="$log" \
      "$bin" >"$tmp/out.txt" 2>&1) &
  pid=$!
  # Linked: the device answered the read of the last output (class 4,
  # channel 5, the whole record), which ends the full read, and then the
  # idle link polled its status (class 9, item 3). A bounded wait.
  local deadline=$((SECONDS + 90)) linked=""
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$tmp/out.txt"; fail "the program ended before it linked"; }
    if [ -f "$log" ] && awk '
        $2 == "recv" && $7 == "a2" && $10 == "04" && $11 == "05" && $12 == "77" { last = 1; next }
        last == 1 && $2 == "send" { last = 2; next }
        last == 2 && $2 == "recv" && $10 == "09" && $11 == "03" { found = 1; exit }
        END { exit !found }' "$log"; then
      linked=1
      break
    fi
    sleep 0.2
  done
  [ -n "$linked" ] || { tail -n 5 "$log" 2>/dev/null; cat "$tmp/out.txt"; fail "no link within 90 s"; }
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  echo "runs: the extracted program linked to the simulated processor"
}

"check_$check"
