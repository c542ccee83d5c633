# Sourced by the scripts that make a Wine prefix of their own (tests, benchmarks,
# screenshots): wine_prefix_init WINE sets up the prefix WINEPREFIX names as a Windows
# machine has it.
#
# Debian's Wine 8 loads its own faces (Tahoma, the face of Windows dialogs, and Marlett,
# Symbol, Webdings, Wingdings) only from the prefix's Fonts folder, which wineboot leaves
# empty: "Tahoma" then fell back to the first face fontconfig offered (C059, a serif). They
# are copied in from Wine's data folder (fonts-wine, LETTRINO_WINE_FONTS elsewhere).
wine_prefix_init() {
    local wine="$1"
    local fonts="${LETTRINO_WINE_FONTS:-/usr/share/wine/fonts}"
    "$wine" wineboot -i >/dev/null 2>&1 || true
    local target="$WINEPREFIX/drive_c/windows/Fonts"
    if ! compgen -G "$fonts/*.ttf" >/dev/null; then
        echo "wine_prefix_init: no Wine fonts in $fonts (fonts-wine, scripts/packages/windows.txt)" >&2
        return 1
    fi
    mkdir -p "$target"
    cp "$fonts"/*.ttf "$target/"
}
