#!/bin/bash
# Prints one font's sample sheet from the Windows build under Wine on the system's default
# printer, and reads back what the private print server's default queue wrote.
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
marker="$(mktemp)"
trap 'rm -f "$marker"' EXIT
# The file's time is compared with the marker's, so the marker must be older.
touch -d '-2 seconds' "$marker"

"$@"

# The job reaches the queue when the document ends; the filter writes the file after.
for _ in $(seq 600); do
    if [[ -f "$out" && "$out" -nt "$marker" ]] && [[ -z "$(lpstat -h "$CUPS_SERVER" -o 2>/dev/null)" ]]; then
        break
    fi
    sleep 0.1
done
[[ -f "$out" && "$out" -nt "$marker" ]] || { echo "no job reached the default queue ($out)" >&2; exit 1; }

text="$(pdftotext -enc UTF-8 "$out" -)"
status=0
# The lines of a sample may break anywhere: the 94 characters are looked for in order with
# the text's white space taken out.
ascii="$(python3 -c 'print("".join(map(chr, range(0x21, 0x7f))))')"
flat="$(printf '%s' "$text" | tr -d ' \n\f\t')"
# The header's face is the prefix's stand-in for "Arial" (wine.sh).
wanted_texts=("字体样张" "DejaVuSans" "$ascii")
for wanted in "${wanted_texts[@]}"; do
    if [[ "$flat" != *"$wanted"* ]]; then
        echo "the printed sheet lacks: $wanted" >&2
        status=1
    fi
done
if ((status)); then
    echo "-- pdftotext of $out:" >&2
    printf '%s\n' "$text" >&2
fi
pages="$(pdfinfo "$out" | sed -n 's/^Pages: *//p')"
[[ "$pages" == 1 ]] || { echo "one page expected, the queue wrote $pages" >&2; status=1; }
exit "$status"
