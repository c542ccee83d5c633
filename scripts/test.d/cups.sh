#!/bin/bash
# A private print server for the printing tests: its own configuration, spool, state and
# socket under BUILD_DIR/cups, reached through CUPS_SERVER. The system's cupsd and
# /etc/cups are never touched.
#
#   cups.sh start BUILD_DIR   prints the export lines the tests need (and nothing else)
#   cups.sh stop BUILD_DIR
#
# Queues: "LettrinoPDF" (the default, A4) and "LettrinoLetter" (Letter), both on file:
# devices with cups-filters' generic PDF driver, which keeps the job's text and fonts.
# Each job overwrites QUEUE.pdf in LETTRINO_CUPS_OUTPUT. The driver's PPD is used without
# its duplex option (LETTRINO_CUPS_PPD): Qt opens the PPD of a printer, and libcups 2.4.2
# leaks the duplex names it copies then, which the sanitizer build reports in every test
# that makes a printer. Tests that read back what they printed add queues of their own,
# since any test may print on the default one.
set -euo pipefail

action="${1:?usage: cups.sh start|stop BUILD_DIR}"
build="${2:?usage: cups.sh start|stop BUILD_DIR}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
base="$build/cups"
pidfile="$base/cupsd.pid"

log() { echo "cups.sh: $*" >&2; }

stop_server() {
    [[ -f "$pidfile" ]] || return 0
    local pid
    pid="$(cat "$pidfile")"
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$pidfile"
}

socket_path() {
    # A Unix socket path has room for about 100 bytes; a deep build tree gets a short
    # link under /tmp instead.
    local sock="$base/run/cups.sock"
    if ((${#sock} > 100)); then
        local short="/tmp/lettrino-cups-$(echo "$base" | md5sum | cut -c1-12)"
        ln -sfn "$base/run" "$short"
        sock="$short/cups.sock"
    fi
    echo "$sock"
}

# lpadmin on the private server. It warns on every queue with a driver that printer drivers
# are deprecated, which says nothing about these test queues: its output goes to a log, shown
# only when it fails. Called from start_server, whose sock it uses.
admin() {
    local out="$base/log/lpadmin.log"
    if ! lpadmin -h "$sock" "$@" >>"$out" 2>&1; then
        log "lpadmin $* failed:"
        cat "$out" >&2
        return 1
    fi
}

start_server() {
    local cupsd
    cupsd="$(command -v cupsd || echo /usr/sbin/cupsd)"
    if [[ ! -x "$cupsd" ]]; then
        log "cupsd is not installed (scripts/packages/printing.txt lists it)"
        return 1
    fi
    stop_server
    # A clean start: no jobs or queues left from an earlier run.
    rm -rf "$base/etc" "$base/spool" "$base/cache" "$base/state" "$base/log" "$base/run" \
        "$base/out"
    mkdir -p "$base/etc/ppd" "$base/etc/ssl" "$base/spool/tmp" "$base/cache" "$base/state" \
        "$base/log" "$base/run" "$base/out"
    # Filters run as lp and write the queues' output.
    chmod 1777 "$base/out" "$base/spool/tmp"
    chgrp lp "$base/spool" 2>/dev/null || true
    chmod 0710 "$base/spool"

    local sock
    sock="$(socket_path)"

    cat >"$base/etc/cups-files.conf" <<EOF
ServerRoot $base/etc
RequestRoot $base/spool
TempDir $base/spool/tmp
CacheDir $base/cache
StateDir $base/state
ServerKeychain $base/etc/ssl
CreateSelfSignedCerts no
ErrorLog $base/log/error_log
AccessLog $base/log/access_log
PageLog $base/log/page_log
Printcap $base/state/printcap
FileDevice Yes
User lp
Group lp
SystemGroup root
EOF

    # Only the socket is listened on; with nothing else reaching it, no one needs to
    # authenticate.
    cat >"$base/etc/cupsd.conf" <<EOF
LogLevel warn
Listen $sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
PreserveJobHistory No
PreserveJobFiles No
MaxJobs 100
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF

    setsid "$cupsd" -f -c "$base/etc/cupsd.conf" -s "$base/etc/cups-files.conf" \
        </dev/null >>"$base/log/cupsd.out" 2>&1 &
    echo $! >"$pidfile"

    local ready=no
    for _ in $(seq 100); do
        if [[ -S "$sock" ]] && lpstat -h "$sock" -r >/dev/null 2>&1; then
            ready=yes
            break
        fi
        sleep 0.1
    done
    if [[ $ready != yes ]]; then
        log "the private cupsd did not start; see $base/log"
        stop_server
        return 1
    fi

    local ppd="$base/etc/lettrino-pdf.ppd"
    sed -e '/^\*JCLOpenUI \*Duplex\//,/^\*JCLCloseUI: \*Duplex/d' \
        /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd >"$ppd"
    admin -p LettrinoPDF -E -v "file://$base/out/LettrinoPDF.pdf" -P "$ppd" \
        -o PageSize=A4 -D "Lettrino PDF (A4)"
    admin -p LettrinoLetter -E -v "file://$base/out/LettrinoLetter.pdf" -P "$ppd" \
        -o PageSize=Letter -D "Lettrino PDF (Letter)"
    admin -d LettrinoPDF
    echo "export CUPS_SERVER=$sock"
    echo "export LETTRINO_CUPS_OUTPUT=$base/out"
    echo "export LETTRINO_CUPS_PPD=$ppd"
}

case "$action" in
start) start_server ;;
stop) stop_server ;;
*)
    log "unknown action $action"
    exit 2
    ;;
esac
