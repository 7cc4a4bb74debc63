#!/usr/bin/env bash
# Starts CUPS and makes a cups-pdf queue named PDF the default printer (as root), with a
# stopped queue beside it for the tests.
set -euo pipefail
# One run at a time: two runs side by side would each start a scheduler on the same socket.
mkdir -p /run/lock
exec 9>/run/lock/kokoromitoosu-printer-queue.lock
flock 9
# lpstat -r exits 0 either way; only its words tell whether the scheduler runs.
running() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }
if ! running; then
    mkdir -p /run/cups
    # The scheduler outlives this script and must not hold its lock.
    cupsd 9>&-
    for _ in $(seq 50); do
        running && break
        sleep 0.2
    done
fi
running || {
    echo "printer-queue: the CUPS scheduler did not start" >&2
    exit 1
}
if ! lpstat -p PDF >/dev/null 2>&1; then
    lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
fi
cupsenable PDF
cupsaccept PDF
lpadmin -d PDF
# A stopped queue, for the test of printing on a printer that cannot print.
if ! lpstat -p KokoroStopped >/dev/null 2>&1; then
    lpadmin -p KokoroStopped -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
fi
cupsdisable KokoroStopped
echo "printer-queue: PDF is the default printer; its files go to \$HOME/PDF"
