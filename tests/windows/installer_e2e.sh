#!/bin/bash
# The Windows installer used end to end under Wine, as a user would: a silent install into a
# private prefix, the Start-menu shortcut and the uninstall entry, the installed program
# started through its shortcut (maximised, titled "Lettrino", a screenshot kept), one font's
# sheet printed, the system's print setup dialog closed with Cancel and then with OK, About
# starting the system information program the registry names (a test program that records
# its start) and, with the key removed, answering with its message; the installer run again
# over the installed program, silently (an upgrade in place) and in its wizard, cancelled
# (the old version stays); a silent uninstall that leaves nothing behind, and the same into
# a folder of its own with a Chinese name.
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
# Wine reads the command line (the Chinese folder below) in the locale's character set.
export LC_ALL=C.UTF-8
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

# The installed tree, the shortcut and the one uninstall entry.
dir="$WINEPREFIX/drive_c/Program Files/Lettrino"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lettrino'
vendor_key='HKLM\Software\Lettrino developers'
check_installed() {
    [[ -f "$dir/lettrino.exe" ]] || fail "nothing installed in $dir"
    local file
    for file in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll libstdc++-6.dll \
        libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll \
        styles/qwindowsvistastyle.dll translations/qtbase_zh_CN.qm qt.conf Uninstall.exe; do
        [[ -f "$dir/$file" ]] || fail "not installed: $file"
    done
    shortcut="$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name Lettrino.lnk)"
    [[ -n "$shortcut" ]] || fail "no Start-menu shortcut Lettrino.lnk"
    [[ "$shortcut" != *$'\n'* ]] || fail "more than one Start-menu shortcut: $shortcut"
    "$wine" reg export "$key" "$(printf 'Z:%s' "${state//\//\\}")\\uninstall.reg" /y >/dev/null 2>&1 \
        || fail "no uninstall entry $key"
    local entry value
    entry="$(iconv -f UTF-16 -t UTF-8 "$state/uninstall.reg" | tr -d '\r')"
    for value in "\"DisplayVersion\"=\"$version\"" '"Comments"="查看字体"' '"DisplayName"="Lettrino"' \
        '"UninstallString"="\"C:\\Program Files\\Lettrino\\Uninstall.exe\""'; do
        [[ "$entry" == *"$value"* ]] || { printf '%s\n' "$entry" >&2; fail "uninstall entry lacks $value"; }
    done
    local entries
    entries="$("$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null \
        | tr -d '\r' | grep -c -i 'lettrino' || true)"
    [[ "$entries" == 1 ]] || fail "$entries uninstall entries for Lettrino, not one"
}
# The program as a user starts it: through its Start-menu shortcut.
start_from_shortcut() {
    "$wine" start /unix "$shortcut" >"$state/start.log" 2>&1 \
        || fail "the Start-menu shortcut does not start the program: $(tr -d '\r' <"$state/start.log")"
    state_of_window="$("$wine" "$driver" window Lettrino)" \
        || fail "the program started through its shortcut showed no window titled Lettrino"
}
close_program() {
    "$wine" "$driver" close Lettrino || fail "the program did not close"
    "$wineserver" -w
}

# 1. Silent install; the tree, the shortcut, the uninstall entry.
"$wine" "$installer" /S
"$wineserver" -w
check_installed
echo "installed: tree, shortcut and uninstall entry"

# 2. The installed program, started through its shortcut: no Wine paths to Qt, only its tree.
start_from_shortcut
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

close_program

# 6. The installer again, silently, over the installed program: an upgrade in place, its
# files replaced (a damaged one among them), one entry, the program starting as before.
printf 'damaged\n' >"$dir/qt.conf"
"$wine" "$installer" /S
"$wineserver" -w
check_installed
cmp -s "$dir/qt.conf" "$build/deploy/qt.conf" || fail "the upgrade did not replace qt.conf"
start_from_shortcut
close_program
echo "upgraded in place, silently"

# 7. The installer in its wizard over the installed program: it asks, in Chinese, whether to
# upgrade; Cancel there, and Cancel in the wizard after OK, leave the old version working.
"$wine" "$installer" >"$state/wizard.log" 2>&1 &
question="$("$wine" "$driver" answer cancel 'Lettrino 安装' | tr -d '\r')" \
    || fail "the installer asked nothing over the installed program"
wait $! || true
[[ "$question" == *"升级到 $version"* ]] || fail "the installer's question is not the upgrade's: $question"
"$wine" "$installer" >"$state/wizard.log" 2>&1 &
"$wine" "$driver" answer ok 'Lettrino 安装' >/dev/null || fail "the upgrade question did not close"
page="$("$wine" "$driver" answer cancel 'Lettrino 安装' | tr -d '\r')" || fail "no wizard after the question"
wait $! || true
"$wineserver" -w
[[ "$page" == *"欢迎"* ]] || fail "the wizard did not open on its welcome page: $page"
check_installed
start_from_shortcut
close_program
echo "the upgrade cancelled twice: the old version works"

# 8. Silent uninstall: every file, the shortcut, the entry and the vendor's key go.
check_uninstalled() {
    for _ in $(seq 100); do [[ -e "$1" ]] || break; sleep 0.1; done
    if [[ -e "$1" ]]; then
        find "$1" >&2
        fail "the uninstaller left $1 behind"
    fi
    [[ ! -e "$shortcut" ]] || fail "the uninstaller left the shortcut"
    if "$wine" reg query "$key" >/dev/null 2>&1; then
        fail "the uninstaller left the entry $key"
    fi
    if "$wine" reg query "$vendor_key" >/dev/null 2>&1; then
        fail "the uninstaller left the key $vendor_key"
    fi
}
"$wine" "C:\\Program Files\\Lettrino\\Uninstall.exe" /S
"$wineserver" -w
check_uninstalled "$dir"
[[ -d "$WINEPREFIX/drive_c/Program Files" ]] || fail "the uninstaller removed Program Files"
echo "uninstalled: nothing left"

# 9. Into a folder of its own, with a space and Chinese in its name; after the uninstall that
# folder goes as well.
# NSIS takes the folder unquoted, the rest of the command line after /D=; Wine would quote
# one argument with spaces, so the folder goes as the words that Wine joins with spaces.
"$wine" "$installer" /S '/D=C:\Program' 'Files\字体' '工具\Lettrino'
"$wineserver" -w
own="$WINEPREFIX/drive_c/Program Files/字体 工具"
[[ -f "$own/Lettrino/lettrino.exe" ]] || fail "nothing installed in $own/Lettrino"
shortcut="$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name Lettrino.lnk)"
[[ -n "$shortcut" ]] || fail "no Start-menu shortcut Lettrino.lnk"
"$wine" 'C:\Program Files\字体 工具\Lettrino\Uninstall.exe' /S
"$wineserver" -w
check_uninstalled "$own"
echo "uninstalled from its own folder: nothing left"
