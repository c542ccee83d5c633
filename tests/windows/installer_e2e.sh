#!/bin/bash
# The Windows installer used end to end under Wine, as a user would: a silent install into a
# private prefix, the Start-menu shortcut and the uninstall entry, the installed program
# started (maximised, titled "Lettrino", a screenshot kept), the system's print setup dialog
# closed with Cancel and then with OK, and a silent uninstall that leaves nothing behind.
#
#   installer_e2e.sh BUILD_DIR DRIVER.exe
#
# Its own prefix and display (with a window manager, which maximising needs), apart from
# the unit tests' ones. The print setup dialog lists the printers of the private print
# server (CUPS_SERVER); without it the test is skipped (77), or fails where it is required.
set -euo pipefail
build="${1:?build dir}"
driver="${2:?driver}"
if [[ -z "${CUPS_SERVER:-}" ]]; then
    ci="${CI:-}"
    if [[ "${LETTRINO_REQUIRE_PRINT_SERVER:-}" == 1 || "${ci,,}" == true || "$ci" == 1 ]]; then
        echo "the private print server is required here but was not started" >&2
        exit 1
    fi
    echo "needs the private print server (scripts/test.d/cups.sh); skipped"
    exit 77
fi
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
state="$build/wine-installer"
wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
export WINEPREFIX="$state/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset QT_QPA_PLATFORM WINEPATH

cleanup() {
    "$wineserver" -k 2>/dev/null || true
    [[ -n "${wm_pid:-}" ]] && kill "$wm_pid" 2>/dev/null || true
    [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
fail() {
    echo "installer_e2e: $*" >&2
    exit 1
}

"$wineserver" -k 2>/dev/null || true
rm -rf "$state"
mkdir -p "$state/package"
# The installer, built afresh from this build.
cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$state/package" >"$state/cpack.log" 2>&1 \
    || { cat "$state/cpack.log" >&2; fail "cpack failed"; }
installer="$state/package/Lettrino-$version-win64.exe"
[[ -f "$installer" ]] || fail "no installer $installer"

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$state/display" 2>"$state/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$state/display" ]] && break; sleep 0.1; done
[[ -s "$state/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$state/display")"
openbox --sm-disable >"$state/wm.log" 2>&1 &
wm_pid=$!
"$wine" wineboot -i >/dev/null 2>&1 || true

# 1. Silent install; the tree, the shortcut, the uninstall entry.
"$wine" "$installer" /S
"$wineserver" -w
dir="$WINEPREFIX/drive_c/Program Files/Lettrino"
[[ -f "$dir/lettrino.exe" ]] || fail "nothing installed in $dir"
for file in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll libstdc++-6.dll \
    libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll translations/qtbase_zh_CN.qm qt.conf Uninstall.exe; do
    [[ -f "$dir/$file" ]] || fail "not installed: $file"
done
shortcut="$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name Lettrino.lnk | head -n 1)"
[[ -n "$shortcut" ]] || fail "no Start-menu shortcut Lettrino.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lettrino'
"$wine" reg export "$key" "$(printf 'Z:%s' "${state//\//\\}")\\uninstall.reg" >/dev/null 2>&1 \
    || fail "no uninstall entry $key"
entry="$(iconv -f UTF-16 -t UTF-8 "$state/uninstall.reg" | tr -d '\r')"
for value in "\"DisplayVersion\"=\"$version\"" '"Comments"="查看字体"' '"DisplayName"="Lettrino"' \
    '"UninstallString"='; do
    [[ "$entry" == *"$value"* ]] || { printf '%s\n' "$entry" >&2; fail "uninstall entry lacks $value"; }
done
echo "installed: tree, shortcut and uninstall entry"

# 2. The installed program, as the shortcut starts it: no Wine paths to Qt, only its tree.
"$wine" "C:\\Program Files\\Lettrino\\lettrino.exe" >"$state/app.log" 2>&1 &
state_of_window="$("$wine" "$driver" window Lettrino)" || fail "the program showed no window titled Lettrino"
[[ "$state_of_window" == maximised* ]] || fail "the window is $state_of_window, not maximised"
sleep 2
mkdir -p "$build/screenshots"
import -display "$DISPLAY" -window root "png:$build/screenshots/installed.png"
echo "started maximised; screenshot $build/screenshots/installed.png"

# 4. The system's print setup dialog: Cancel, then OK; the program goes on.
"$wine" "$driver" setup cancel Lettrino || fail "print setup with Cancel"
"$wine" "$driver" setup ok Lettrino || fail "print setup with OK"
"$wine" "$driver" close Lettrino || fail "the program did not close"
"$wineserver" -w

# 6. Silent uninstall: every file, the shortcut and the entry go.
"$wine" "C:\\Program Files\\Lettrino\\Uninstall.exe" /S
"$wineserver" -w
for _ in $(seq 100); do [[ -e "$dir" ]] || break; sleep 0.1; done
if [[ -e "$dir" ]]; then
    find "$dir" >&2
    fail "the uninstaller left files behind"
fi
[[ ! -e "$shortcut" ]] || fail "the uninstaller left the shortcut"
if "$wine" reg query "$key" >/dev/null 2>&1; then
    fail "the uninstaller left the entry $key"
fi
echo "uninstalled: nothing left"
