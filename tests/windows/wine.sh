#!/bin/bash
# Runs the Windows build's tests under Wine (wine64), in a private prefix and on a private
# X display, both in the build tree.
#
#   wine.sh start STATE_DIR          starts Xvfb and the prefix's wineserver
#   wine.sh stop STATE_DIR           stops both and removes what start left in STATE_DIR
#   wine.sh run STATE_DIR [--qtest] PROGRAM.exe [ARGS...]
#
# The tests use Qt's windows platform on a private Xvfb display, not the offscreen
# platform. Tried here, the offscreen test programs did exit, but under Wine that platform
# never reports a window as exposed, so every test that waits for a shown window fails
# (qWaitForWindowExposed); an earlier trial also saw a program with an event loop stay
# after quit(). The windows platform draws through Wine's X11 driver, exits normally and
# gives the tests a desktop-sized screen (1920 x 1080 at Wine's 96 dpi).
#
# QtTest's output does not reach a terminal under Wine; with --qtest the program writes it
# to a file (-o 'Z:\path,txt', a Unix path through Wine's Z: drive) that is printed after.
set -euo pipefail
command="${1:?start, stop or run}"
state="${2:?state directory}"
shift 2

wine="${LETTRINO_WINE64:-}"
[[ -n "$wine" ]] || wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
wineserver="${LETTRINO_WINESERVER:-}"
[[ -n "$wineserver" ]] || wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"

export WINEPREFIX="$state/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers and no desktop menu entries in a prefix made for tests.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# shellcheck source=wineprefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wineprefix.sh"

windows_path() {
    local path="$1"
    printf 'Z:%s' "${path//\//\\}"
}

# Ends the prefix's wineserver and the display that start began.
stop_all() {
    "$wineserver" -k 2>/dev/null || true
    if [[ -s "$state/xvfb.pid" ]]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    fi
    rm -f "$state/xvfb.pid" "$state/display"
    rm -rf "$state/output"
}

case "$command" in
start)
    # What an interrupted run left behind, and the screens of an earlier run's hung tests.
    stop_all
    rm -rf "$state/hung"
    for tool in "$wine" "$wineserver"; do
        [[ -x "$tool" ]] || { echo "wine.sh: $tool is missing (scripts/packages/windows.txt)" >&2; exit 1; }
    done
    mkdir -p "$state" "$WINEPREFIX"
    # Xvfb picks a free display and writes its number to fd 3.
    rm -f "$state/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$state/display" >/dev/null 2>&1 &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 100); do
        [[ -s "$state/display" ]] && break
        sleep 0.1
    done
    [[ -s "$state/display" ]] || { echo "wine.sh: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$state/display")"
    # A new prefix is set up once (it takes a while) and waited for to its end, so that no
    # test meets its services still starting; then the wineserver stays up between the
    # tests so that each one starts quickly. Its processes find no fonts through fontconfig
    # but the test fonts a test names in its own FONTCONFIG_FILE (see run).
    wine_private_fontconfig "$state/fontconfig"
    wine_prefix_init "$wine"
    "$wineserver" -w
    "$wineserver" -p >/dev/null 2>&1 || true
    [[ -d "$WINEPREFIX/drive_c/windows/system32" ]] \
        || { echo "wine.sh: no Wine prefix in $WINEPREFIX" >&2; exit 1; }
    # A program that crashes ends with its error instead of waiting on Wine's crash dialog,
    # which no one closes here.
    "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1 || { echo "wine.sh: cannot turn the crash dialog off" >&2; exit 1; }
    # Windows that no X window manager manages: there is none on the private display, and
    # Wine waits 2 s for one at every hidden window (wait_for_withdrawn_state), which made
    # a test that shows a window for each of its rows take a minute instead of seconds.
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 \
        || { echo "wine.sh: cannot set Wine's windows unmanaged" >&2; exit 1; }
    # fontconfig gives Wine CFF-outline faces for "Arial", the face of the printed headers,
    # and for Chinese, and Wine's PostScript driver, through which GDI jobs reach CUPS,
    # crashes on such a face (in T42_download_header) or passes on no text. A TrueType face
    # with the header's characters (LETTRINO_WINE_HEADER_FONT) stands in for "Arial".
    if [[ -n "${LETTRINO_WINE_HEADER_FONT:-}" ]]; then
        cp "$LETTRINO_WINE_HEADER_FONT" "$WINEPREFIX/drive_c/windows/Fonts/"
        "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial \
            /d 'Lettrino Wine Header' /f >/dev/null 2>&1 \
            || { echo "wine.sh: cannot set the font replacement" >&2; exit 1; }
    fi
    ;;
stop)
    stop_all
    ;;
run)
    qtest=0
    if [[ "${1:-}" == --qtest ]]; then
        qtest=1
        shift
    fi
    program="${1:?program}"
    shift
    [[ -s "$state/display" ]] || { echo "wine.sh: not started ($state)" >&2; exit 1; }
    # One screen for all. A screen for each test was tried: once a test's screen had gone,
    # later tests met X errors (BadWindow), as Wine's desktop process lives on the screen
    # of the first window. Tests that count repaints run on their own (RUN_SERIAL), so that
    # no other test's window covers theirs.
    export DISPLAY=":$(cat "$state/display")"
    mkdir -p "$state/output"
    name="$(basename "$program" .exe)"
    export QT_QPA_PLATFORM=windows
    # The test's own font setup, or none of the host's fonts (start). A test that names
    # fonts of the host (LETTRINO_WINE_HOST_FONTS, families separated by commas) gets those
    # alone, in a setup of its own.
    export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$state/fontconfig/fonts.conf}"
    if [[ -n "${LETTRINO_WINE_HOST_FONTS:-}" ]]; then
        named="$state/fontconfig-$name"
        rm -rf "$named/fonts"
        mkdir -p "$named/fonts"
        IFS=, read -ra families <<<"$LETTRINO_WINE_HOST_FONTS"
        for family in "${families[@]}"; do
            files="$(wine_host_font_files "$family")"
            [[ -n "$files" ]] || { echo "wine.sh: the host has no font \"$family\"" >&2; exit 1; }
            while read -r file; do
                ln -sf "$file" "$named/fonts/"
            done <<<"$files"
        done
        wine_private_fontconfig "$named" "$named/fonts"
    fi
    # The Qt DLLs and the mingw-w64 runtime are found through Wine's PATH.
    qt="${LETTRINO_QT_MINGW:?LETTRINO_QT_MINGW}"
    export WINEPATH="$(windows_path "$qt/bin");$(windows_path /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(windows_path /usr/x86_64-w64-mingw32/lib)"
    # A Qt program that cannot go on shows a modal message box when it has no console (as
    # with no platform plugin found), which no one closes here. Such a program is ended
    # after LETTRINO_WINE_HANG_SECONDS, the screen is saved for the reason, and the test
    # fails, instead of waiting for the test's time-out.
    hang="${LETTRINO_WINE_HANG_SECONDS:-180}"
    result=/dev/null
    if ((qtest)); then
        result="$state/output/$name.txt"
        rm -f "$result"
        set -- "$@" -o "$(windows_path "$result"),txt"
    fi
    # Runs the program once; its status, 124 when it hung.
    run_once() {
        [[ -n "$result" && "$result" != /dev/null ]] && rm -f "$result"
        "$wine" "$program" "$@" &
        pid=$!
        deadline=$((SECONDS + hang))
        while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            mkdir -p "$state/hung"
            screen="$state/hung/$name.png"
            import -display "$DISPLAY" -window root "png:$screen" 2>/dev/null || screen="(none)"
            kill "$pid" 2>/dev/null || true
            sleep 2
            kill -KILL "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            [[ -f "$result" ]] && cat "$result"
            echo "FAIL: $name did not end within $hang s under Wine; its screen: $screen" >&2
            return 124
        fi
        local status=0
        wait "$pid" || status=$?
        [[ -f "$result" ]] && cat "$result"
        return "$status"
    }
    status=0
    run_once "$@" || status=$?
    # Now and then, with many Wine programs starting at once, Wine creates no window for a
    # whole run (CreateWindowEx fails and Qt says so), so nothing of the test ran: such a
    # run is made once more.
    if ((status != 0)) && [[ -f "$result" ]] \
        && grep -q "Failed to create platform window" "$result"; then
        echo "wine.sh: Wine created no window for $name; running it once more" >&2
        status=0
        run_once "$@" || status=$?
    fi
    exit "$status"
    ;;
*)
    echo "wine.sh: unknown command $command" >&2
    exit 2
    ;;
esac
