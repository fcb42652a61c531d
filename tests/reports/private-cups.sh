#!/usr/bin/env bash
# Runs a command against a print system of its own: a private cupsd with its configuration, spool and
# logs in a temporary folder, listening on a local socket only, with two CUPS-PDF queues whose output
# goes into that folder. The machine's own CUPS service is neither needed nor touched.
#
# The CUPS-PDF backend reads its settings from /etc/cups only, so the script runs in a mount namespace
# of its own where a private cups-pdf.conf is laid over the machine's; nobody else sees it, and it is
# gone with the namespace. cupsd runs backends like CUPS-PDF's as root only when it is root itself, so
# the run needs root; elsewhere it is skipped (exit 77).
#
# The command gets CUPS_SERVER (the socket), PARVELA_CUPS_QUEUE (a queue to print on),
# PARVELA_CUPS_SPARE_QUEUE (a queue it may remove) and PARVELA_CUPS_OUT (where the PDFs appear).
# Usage: private-cups.sh COMMAND [ARGUMENTS...]
set -euo pipefail
skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "the CUPS-PDF backend prints only under a cupsd running as root"
for tool in cupsd lpadmin lpstat unshare; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "printer-driver-cups-pdf is not installed"

if [ -z "${PARVELA_PRIVATE_CUPS_NS:-}" ]; then
  unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace may be made here"
  exec unshare --mount --propagation private env PARVELA_PRIVATE_CUPS_NS=1 "$0" "$@"
fi

# Filters run as lp, so they must reach the spool through the folder.
work="$(mktemp -d /tmp/parvela-cups.XXXXXX)"
chmod 755 "$work"
cupsd_pid=
cleanup() {
  status=$?
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  if [ $status -ne 0 ] && [ $status -ne 77 ]; then
    echo "--- cupsd log"
    tail -n 60 "$work/log/error_log" 2>/dev/null || true
    echo "--- CUPS-PDF log"
    tail -n 30 "$work/log/cups-pdf_log" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
mkdir -p "$work"/{etc/ppd,spool/tmp,cache,state,log,out,cups-pdf-spool,gs-tmp}
chgrp lp "$work/spool" "$work/spool/tmp" "$work/cache" "$work/state"
chmod 0770 "$work/spool/tmp"
chmod 0710 "$work/spool"
socket="$work/cups.sock"

cat >"$work/etc/cups-files.conf" <<CONF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ServerKeychain $work/etc/ssl
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/printcap
SystemGroup root
User lp
Group lp
FileDevice No
CONF
cat >"$work/etc/cupsd.conf" <<CONF
Listen $socket
LogLevel info
Browsing No
WebInterface No
DefaultAuthType Basic
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
# The backend's settings, laid over the machine's within this namespace only.
cat >"$work/cups-pdf.conf" <<CONF
Out $work/out
AnonDirName $work/out
Spool $work/cups-pdf-spool
Log $work/log
GSTmp $work/gs-tmp
LogType 3
UserUMask 0022
DecodeHexStrings 1
CONF
mount --bind "$work/cups-pdf.conf" /etc/cups/cups-pdf.conf

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="$socket"
for _ in $(seq 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  kill -0 "$cupsd_pid" 2>/dev/null || { echo "cupsd ended at start"; exit 1; }
  sleep 0.1
done
# CUPS-PDF turns PostScript into PDF, so CUPS turns the program's PDF into PostScript first. Made by
# pdftocairo, the PostScript keeps the glyph names Ghostscript needs to put the text back; the other
# renderers leave a PDF whose text pdftotext cannot read at all.
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
export PARVELA_CUPS_QUEUE=Parvela_PDF PARVELA_CUPS_SPARE_QUEUE=Parvela_tartalek PARVELA_CUPS_OUT="$work/out"
for queue in "$PARVELA_CUPS_QUEUE" "$PARVELA_CUPS_SPARE_QUEUE"; do
  lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo 2>"$work/log/lpadmin" || { cat "$work/log/lpadmin"; exit 1; }
done
lpstat -p

"$@"
