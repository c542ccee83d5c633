#!/bin/bash
# The Windows installer used end to end under Wine, as a user would: a silent install into a
# private prefix, the Start-menu shortcut and the uninstall entry, the installed program
# started (maximised, titled "Lettrino", a screenshot kept), one font's sheet printed, the
# system's print setup dialog closed with Cancel and then with OK, About starting the
# system information program the registry names (a test program that records its start)
# and, with the key removed, answering with its message; and a silent uninstall that leaves
# nothing behind.
#
#   installer_e2e.sh BUILD_DIR DRIVER.exe SYSINFO_HELPER.exe [HEADER_FONT]
#
# Its own prefix and display (with a window manager, which maximising needs), apart from
# the unit tests' ones. The print setup dialog lists the printers of the private print
# server (CUPS_SERVER), whose default queue also takes the printed sheet
# (LETTRINO_CUPS_OUTPUT); without it the test is skipped (77), or fails where it is required.
set -euo pipefail
build="${1:?build dir}"
driver="${2:?driver}"
sysinfo_helper="${3:?sysinfo helper}"
header_font="${4:-}"
# shellcheck source=printserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/printserver.sh"
require_print_server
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
# shellcheck source=wineprefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wineprefix.sh"
# Of the host's fonts only the faces of the captions, so that the screenshot shows them,
# and the face the sheet is printed in (fonts-dejavu-core), in the prefix's Fonts folder;
# nothing through fontconfig.
faces="$(wine_caption_font_files)" || fail "a face of the captions is missing"
sheet_face="$(wine_host_font_files "DejaVu Sans Mono")"
[[ -n "$sheet_face" ]] || fail "DejaVu Sans Mono is not installed (fonts-dejavu-core)"
mapfile -t faces <<<"$faces"$'\n'"$sheet_face"
wine_prefix_init "$wine" "${faces[@]}" || fail "cannot set up the prefix"

# The printed header's face stands in for "Arial", as in the unit tests' prefix (wine.sh).
if [[ -n "$header_font" ]]; then
    cp "$header_font" "$WINEPREFIX/drive_c/windows/Fonts/"
    "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial \
        /d 'Lettrino Wine Header' /f >/dev/null 2>&1 || fail "cannot set the font replacement"
fi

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

# 3. One font's sheet through the default printer into the private server's default queue.
# A face with TrueType outlines: Wine's PostScript driver fails on the CFF faces that the
# font list starts with.
out="$LETTRINO_CUPS_OUTPUT/LettrinoPDF.pdf"
marker="$state/print-marker"
touch -d '-2 seconds' "$marker"
"$wine" "$driver" print "DejaVu Sans Mono" Lettrino || fail "printing"
for _ in $(seq 600); do
    if [[ -f "$out" && "$out" -nt "$marker" ]] && [[ -z "$(lpstat -h "$CUPS_SERVER" -o 2>/dev/null)" ]]; then
        break
    fi
    sleep 0.1
done
[[ -f "$out" && "$out" -nt "$marker" ]] || fail "no job reached the default queue ($out)"
flat="$(pdftotext -enc UTF-8 "$out" - | tr -d ' \n\f\t')"
ascii="$(python3 -c 'print("".join(map(chr, range(0x21, 0x7f))))')"
for wanted in "字体样张" "DejaVuSansMono" "$ascii"; do
    [[ "$flat" == *"$wanted"* ]] || { pdftotext "$out" - >&2; fail "the printed sheet lacks $wanted"; }
done
[[ "$(pdfinfo "$out" | sed -n 's/^Pages: *//p')" == 1 ]] || fail "not one page printed"
echo "printed one sheet on the default printer"

# 4. The system's print setup dialog: Cancel, then OK; the program goes on.
"$wine" "$driver" setup cancel Lettrino || fail "print setup with Cancel"
"$wine" "$driver" setup ok Lettrino || fail "print setup with OK"

# 5. About: "PATH" of the system information key names a test program, which records that
# it ran; with the key removed, a message box answers instead.
sysinfo_dir="$WINEPREFIX/drive_c/lettrino-sysinfo"
mkdir -p "$sysinfo_dir"
cp "$sysinfo_helper" "$sysinfo_dir/sysinfo.exe"
msinfo='HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO'
"$wine" reg add "$msinfo" /v PATH /d 'C:\lettrino-sysinfo\sysinfo.exe' /f >/dev/null 2>&1 \
    || fail "cannot write $msinfo"
answer="$("$wine" "$driver" about Lettrino | tr -d '\r')" || fail "About with the key"
for _ in $(seq 100); do [[ -e "$sysinfo_dir/started" ]] && break; sleep 0.1; done
[[ -e "$sysinfo_dir/started" ]] || fail "About did not start the program the key names ($answer)"
[[ "$answer" == "no message" ]] || fail "About showed a message although the program started: $answer"
echo "About started the system information program"
rm -f "$sysinfo_dir/started" "$sysinfo_dir/done"
"$wine" reg delete "$msinfo" /f >/dev/null 2>&1 || fail "cannot remove $msinfo"
answer="$("$wine" "$driver" about Lettrino | tr -d '\r')" || fail "About without the key"
[[ "$answer" == message* ]] || fail "About without the key showed no message"
[[ ! -e "$sysinfo_dir/started" ]] || fail "About started a program without the key"
echo "About without the key: its message box"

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
