#!/bin/bash
# Builds the About core and its tests for Windows with mingw-w64 and runs them under Wine.
#
#   run_wine_tests.sh SOURCE_DIR BUILD_DIR WINE WINESERVER [CMAKE]
#
# The cross build and the Wine prefix live in BUILD_DIR and are reused: a new prefix takes
# a while to set up. No display is needed. The prefix's own wineserver is ended however
# the tests end.
set -euo pipefail
source_dir="${1:?source directory}"
build_dir="${2:?build directory}"
wine="${3:?wine64}"
wineserver="${4:?wineserver}"
cmake="${5:-cmake}"

for tool in "$wine" "$wineserver"; do
    if [[ ! -x "$tool" ]]; then
        echo "run_wine_tests.sh: Wine is not installed ($tool); scripts/packages/about.txt lists it" >&2
        exit 1
    fi
done

cross="$build_dir/mingw"
"$cmake" -S "$source_dir/tests/about/windows" -B "$cross" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
"$cmake" --build "$cross"

export WINEPREFIX="$build_dir/wineprefix"
# Wine makes its server's socket folder under TMPDIR (wine-XXXXXX) and leaves it when the
# server is ended; a TMPDIR in the build tree keeps /tmp clean.
export TMPDIR="$build_dir/tmp"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers and no desktop menu entries in a prefix made for tests.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$TMPDIR"
mkdir -p "$WINEPREFIX" "$TMPDIR"

stop_wineserver() {
    "$wineserver" -k 2>/dev/null || true
}
trap stop_wineserver EXIT

rm -rf "$cross/bin/work"
"$wine" "$cross/bin/test_about_windows.exe"
