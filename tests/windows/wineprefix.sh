# shellcheck shell=bash
# Sourced by the scripts that make a Wine prefix of their own (tests, benchmarks,
# screenshots): wine_prefix_init WINE [FONT_FILE...] sets up the prefix WINEPREFIX names as a
# Windows machine has it, with Wine's own faces and the given font files in its Fonts folder
# and none of the host's fonts.
#
# Debian's Wine 8 loads its own faces (Tahoma, the face of Windows dialogs, and Marlett,
# Symbol, Webdings, Wingdings) only from the prefix's Fonts folder, which wineboot leaves
# empty: "Tahoma" then fell back to the first face fontconfig offered (C059, a serif). They
# are copied in from Wine's data folder (fonts-wine, LETTRINO_WINE_FONTS elsewhere).
#
# Wine also lists every face fontconfig offers, and the first process of a wineserver
# session writes those into the prefix's registry (the Fonts key, by their full path), from
# where every later process loads them again, whatever fontconfig setup it has. With a
# desktop's font packages installed, the tests' font lists then held hundreds of the host's
# families. So every Wine process of these prefixes runs on a private fontconfig setup
# (wine_private_fontconfig; the unit tests add their own test fonts through theirs), and a
# prefix whose registry names a font by its full path is made anew.

# wine_private_fontconfig DIR [FONT_DIR...]: writes DIR/fonts.conf, a fontconfig setup of
# the given folders only (an empty one without them), and exports it as FONTCONFIG_FILE.
wine_private_fontconfig() {
    local dir="$1"
    shift
    mkdir -p "$dir/none" "$dir/cache"
    (($#)) || set -- "$dir/none"
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">'
        echo '<!-- Written by wineprefix.sh: the only fonts Wine finds through fontconfig. -->'
        echo '<fontconfig>'
        local folder
        for folder in "$@"; do
            echo "  <dir>$folder</dir>"
        done
        echo "  <cachedir>$dir/cache</cachedir>"
        echo '</fontconfig>'
    } >"$dir/fonts.conf"
    export FONTCONFIG_FILE="$dir/fonts.conf"
}

# wine_host_font_files FAMILY: the host's font files of FAMILY, one a line (none when it is
# not installed). Asked of the host's own fontconfig setup.
wine_host_font_files() {
    env -u FONTCONFIG_FILE fc-list -f '%{file}\n' ":family=$1" | sort
}

# The host's files of the faces the program's captions are shown in where no test font
# stands in for them (screenshots, benchmarks): the CJK face and the Latin one of
# scripts/packages/base.txt. Fails naming the one that is not installed.
wine_caption_font_files() {
    local family files
    for family in "Noto Sans CJK SC" "DejaVu Sans"; do
        files="$(wine_host_font_files "$family")"
        [[ -n "$files" ]] || { echo "wine_caption_font_files: $family is not installed" >&2; return 1; }
        echo "$files"
    done
}

# Whether the prefix's registry names a font file by its full path, as it does for the
# faces the host's fontconfig once offered.
wine_prefix_lists_outside_fonts() {
    local wine="$1" key values
    for key in 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
        'HKCU\Software\Wine\Fonts\External Fonts'; do
        values="$("$wine" reg query "$key" 2>/dev/null | tr -d '\r' || true)"
        [[ "$values" =~ REG_SZ\ +[A-Za-z]:\\ ]] && return 0
    done
    return 1
}

# wine_prefix_init WINE [FONT_FILE...]: from here on FONTCONFIG_FILE is a private setup, the
# one the caller wrote with wine_private_fontconfig or else an empty one beside the prefix.
wine_prefix_init() {
    local wine="$1"
    shift
    local fonts="${LETTRINO_WINE_FONTS:-/usr/share/wine/fonts}"
    local wineserver="${LETTRINO_WINESERVER:-$(dirname "$wine")/wineserver}"
    [[ -x "$wineserver" ]] || wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
    if ! grep -qs 'Written by wineprefix.sh' "${FONTCONFIG_FILE:-/nonexistent}"; then
        wine_private_fontconfig "$(dirname "$WINEPREFIX")/fontconfig"
    fi
    if ! compgen -G "$fonts/*.ttf" >/dev/null; then
        echo "wine_prefix_init: no Wine fonts in $fonts (fonts-wine, scripts/packages/windows.txt)" >&2
        return 1
    fi
    "$wine" wineboot -i >/dev/null 2>&1 || true
    if wine_prefix_lists_outside_fonts "$wine"; then
        # Made before the private setup: its registry holds the host's fonts for good.
        "$wineserver" -k 2>/dev/null || true
        "$wineserver" -w 2>/dev/null || true
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        "$wine" wineboot -i >/dev/null 2>&1 || true
        if wine_prefix_lists_outside_fonts "$wine"; then
            echo "wine_prefix_init: the prefix $WINEPREFIX still lists fonts outside it" >&2
            return 1
        fi
    fi
    local target="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$target"
    cp "$fonts"/*.ttf "$target/"
    (($#)) && cp "$@" "$target/"
    return 0
}
