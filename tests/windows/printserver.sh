# Sourced by the Windows tests that print into the private print server: without it the
# test is skipped (77), or fails where the server is required (CI, scripts/test).
require_print_server() {
    if [[ -n "${CUPS_SERVER:-}" && -n "${LETTRINO_CUPS_OUTPUT:-}" ]]; then
        return 0
    fi
    local ci="${CI:-}"
    if [[ "${LETTRINO_REQUIRE_PRINT_SERVER:-}" == 1 || "${ci,,}" == true || "$ci" == 1 ]]; then
        echo "the private print server is required here but was not started" >&2
        exit 1
    fi
    echo "needs the private print server (scripts/test.d/cups.sh); skipped"
    exit 77
}
