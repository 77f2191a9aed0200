# Shared by the scripts (sourced, not run): the Debian package lists, their
# install, the build folders, configuring and building.

vx_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Building and running the program.
vx_run_packages=(build-essential cmake pkg-config qtbase5-dev qttools5-dev qttools5-dev-tools
                 libudev-dev libfontconfig-dev fonts-wqy-microhei fonts-font-awesome)
# The tests besides: the fuzz targets (clang), the hidraw backend under
# umockdev, a virtual display and screenshots for looking at windows, and
# Qt's X11 extras for the start-up benches' wait on the X server; Qt's
# platform-layer headers, through which the tests deliver wheel turns, and
# xdotool for the suite that uses the program through a real X server.
vx_test_packages=(clang libclang-rt-14-dev umockdev libumockdev-dev xvfb imagemagick
                  x11-apps xauth libqt5x11extras5-dev qtbase5-private-dev xdotool)

# The high-DPI suite under Xvfb sets Xft.dpi on the server (xprop).
vx_test_packages+=(x11-utils)

# Making and checking the Debian package (scripts/package.sh, and the
# package's tests): dpkg-shlibdeps, udev's pkg-config file, the validators.
vx_package_packages=(dpkg-dev file udev lintian desktop-file-utils appstream)
vx_test_packages+=("${vx_package_packages[@]}")

# Parallel jobs of builds and test runs (CMake's and CTest's own variables).
vx_build_jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
vx_test_jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

# Installs the packages named that are missing (as root, or through sudo).
vx_install() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

vx_sanitizing() {
  [ -n "${VORNEXA_SANITIZE:-}" ] && [ "$VORNEXA_SANITIZE" != 0 ]
}

# The build folder: VORNEXA_BUILD_DIR or build/. The sanitizer build
# (VORNEXA_SANITIZE=1) has its own folder, sanitize/ inside that one.
vx_build_dir() {
  local build="${VORNEXA_BUILD_DIR:-$vx_root/build}"
  if vx_sanitizing; then
    build="$build/sanitize"
  fi
  echo "$build"
}

# Run-time settings of the sanitizers, for the generators that run during the
# build and for the tests. The umockdev tests preload umockdev's library
# ahead of the sanitizer runtime, which is harmless here. Leaks inside Qt
# itself are suppressed (tests/sanitizer/lsan.supp).
vx_sanitizer_env() {
  vx_sanitizing || return 0
  export ASAN_OPTIONS="${ASAN_OPTIONS:-verify_asan_link_order=0:detect_stack_use_after_return=1:strict_init_order=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$vx_root/tests/sanitizer/lsan.supp:print_suppressions=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
}

# Configures the build folder $1 unless it is configured already.
vx_configure() {
  local build=$1 extra=()
  if [ -f "$build/CMakeCache.txt" ] && { [ -f "$build/Makefile" ] || [ -f "$build/build.ninja" ]; }; then
    return 0
  fi
  vx_sanitizing && extra+=(-DVORNEXA_SANITIZE=ON)
  cmake -S "$vx_root" -B "$build" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
        "${extra[@]}" >/dev/null
}
