#!/bin/bash
# Prints one font's sample sheet from the Windows build under Wine on the system's default
# printer and one on the Letter queue turned to landscape, and reads back what the private
# print server's queues wrote.
#
#   print_on_windows.sh WINE_RUN... PROGRAM.exe
#
# Wine hands GDI print jobs to CUPS, here to the server CUPS_SERVER names (scripts/test.d/
# cups.sh); its default queue "LettrinoPDF" writes each job to LettrinoPDF.pdf in
# LETTRINO_CUPS_OUTPUT. pdftotext runs here, on the host: no Linux program runs inside Wine.
# Without the server the test is skipped (77), or fails where the server is required.
set -euo pipefail
# shellcheck source=printserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/printserver.sh"
require_print_server
out="$LETTRINO_CUPS_OUTPUT/LettrinoPDF.pdf"
letter="$LETTRINO_CUPS_OUTPUT/LettrinoLetter.pdf"
marker="$(mktemp)"
trap 'rm -f "$marker"' EXIT
# The file's time is compared with the marker's, so the marker must be older.
touch -d '-2 seconds' "$marker"

"$@"

# The job reaches the queue when the document ends; the filter writes the file after.
for _ in $(seq 600); do
    if [[ -f "$out" && "$out" -nt "$marker" && -f "$letter" && "$letter" -nt "$marker" ]] \
        && [[ -z "$(lpstat -h "$CUPS_SERVER" -o 2>/dev/null)" ]]; then
        break
    fi
    sleep 0.1
done

status=0
# The lines of a sample may break anywhere: the 94 characters are looked for in order with
# the text's white space taken out; a line cut at the page's edge loses some of them.
ascii="$(python3 -c 'print("".join(map(chr, range(0x21, 0x7f))))')"
# check_sheet FILE "WIDTH x HEIGHT": one page of that size in points, with the title, the
# font's name (the header's face is the prefix's stand-in for "Arial", wine.sh) and every
# printable ASCII character.
check_sheet() {
    local file="$1" size="$2" text flat wanted pages page
    if [[ ! -f "$file" || ! "$file" -nt "$marker" ]]; then
        echo "no job reached the queue ($file)" >&2
        status=1
        return
    fi
    text="$(pdftotext -enc UTF-8 "$file" -)"
    flat="$(printf '%s' "$text" | tr -d ' \n\f\t')"
    for wanted in "字体样张" "DejaVuSans" "$ascii"; do
        if [[ "$flat" != *"$wanted"* ]]; then
            echo "$file: the printed sheet lacks: $wanted" >&2
            status=1
        fi
    done
    pages="$(pdfinfo "$file" | sed -n 's/^Pages: *//p')"
    [[ "$pages" == 1 ]] || { echo "$file: one page expected, the queue wrote $pages" >&2; status=1; }
    # The page as it is read: its size turned by its rotation, and turned again where its
    # text runs up the sheet, as a PostScript landscape page (%%Orientation: Landscape)
    # prints on the paper's portrait side.
    page="$(python3 - "$file" <<'PY'
import re, subprocess, sys
info = subprocess.run(["pdfinfo", sys.argv[1]], capture_output=True, text=True).stdout
w, h = map(float, re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info).groups())
rot = int(re.search(r"Page rot:\s+(\d+)", info).group(1))
boxes = subprocess.run(["pdftotext", "-bbox", sys.argv[1], "-"], capture_output=True,
                       text=True).stdout
words = re.findall(r'xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<',
                   boxes)
if words:
    x0, y0, x1, y1, _ = max(words, key=lambda word: len(word[4]))
    if float(y1) - float(y0) > float(x1) - float(x0):
        rot += 90
if rot % 180:
    w, h = h, w
print(f"{round(w)} x {round(h)}")
PY
)"
    [[ "$page" == "$size" ]] || { echo "$file: a page of $size points expected, not $page" >&2; status=1; }
    if ((status)); then
        echo "-- pdftotext of $file:" >&2
        printf '%s\n' "$text" >&2
    fi
}
check_sheet "$out" "595 x 842"
check_sheet "$letter" "792 x 612"
exit "$status"
