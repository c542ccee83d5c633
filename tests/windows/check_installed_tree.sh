#!/bin/bash
# Installs the Windows build into a scratch folder and compares the tree with what the
# program needs, so that a DLL missing from the installer fails here rather than on a
# user's machine, and nothing else creeps in.
#
#   check_installed_tree.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build="${1:?build dir}"
scratch="${2:?scratch dir}"
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch" >/dev/null
expected="Qt6Core.dll
Qt6Gui.dll
Qt6PrintSupport.dll
Qt6Widgets.dll
lettrino.exe
libgcc_s_seh-1.dll
libstdc++-6.dll
libwinpthread-1.dll
platforms/qwindows.dll
qt.conf
styles/qwindowsvistastyle.dll
translations/qtbase_zh_CN.qm"
actual="$(cd "$scratch" && find . -type f -printf '%P\n' | LC_ALL=C sort)"
status=0
if [[ "$actual" != "$expected" ]]; then
    echo "The installed tree differs from the expected one (< expected, > installed):" >&2
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
    status=1
fi
# Every file is a real one: an empty DLL would install and fail only on the user's machine.
while IFS= read -r file; do
    [[ -s "$scratch/$file" ]] || { echo "empty: $file" >&2; status=1; }
done <<<"$actual"
grep -qx 'Plugins = .' "$scratch/qt.conf" || { echo "qt.conf does not point at the plugins" >&2; status=1; }
rm -rf "$scratch"
exit "$status"
