#!/usr/bin/env bash
# Writes the configuration of a CUPS scheduler of the printing tests' own, apart from the
# system's: its own folder, socket, spool, logs and backends. The test then runs
#   cupsd -f -c FOLDER/cupsd.conf -s FOLDER/cups-files.conf
#
# usage: private-cups.sh FOLDER [SPOOL]
#   FOLDER  an empty folder; the socket is FOLDER/cups.sock
#   SPOOL   where the scheduler keeps the jobs' files (default FOLDER/spool)
# Backends, for device URIs:
#   kokoro-save:/FOLDER   copies the job's file into FOLDER/job-N
#   kokoro-exit:/N        fails with exit status N, saying why as CUPS backends do
#   kokoro-wait:/N        takes N seconds to print, then prints nothing
set -euo pipefail
folder=$(cd "$1" && pwd)
spool=${2:-$folder/spool}
mkdir -p "$folder/bin/backend" "$folder/cache" "$folder/state" "$folder/log" "$folder/temp" \
    "$folder/ppd" "$spool"
chmod 0700 "$folder/temp"
# The scheduler starts every filter and backend through its helpers in ServerBin.
for part in daemon filter; do
    ln -sfn "/usr/lib/cups/$part" "$folder/bin/$part"
done

cat >"$folder/cupsd.conf" <<CONF
LogLevel debug
Listen $folder/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
JobRetryLimit 0
PreserveJobHistory Yes
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$folder/cups-files.conf" <<CONF
ServerBin $folder/bin
CacheDir $folder/cache
StateDir $folder/state
RequestRoot $spool
TempDir $folder/temp
ErrorLog $folder/log/error_log
AccessLog $folder/log/access_log
PageLog $folder/log/page_log
SystemGroup root
CONF
if [ "$(id -u)" -ne 0 ]; then
    printf 'User %s\nGroup %s\n' "$(id -un)" "$(id -gn)" >>"$folder/cups-files.conf"
fi

# The scheduler runs a backend as root only when no one else may read or run it.
cat >"$folder/bin/backend/kokoro-save" <<'SH'
#!/bin/sh
# No arguments: the scheduler asks which devices this backend finds; it finds none.
[ $# -eq 0 ] && exit 0
target=${DEVICE_URI#kokoro-save:}
if [ $# -ge 6 ]; then cp "$6" "$target/job-$1.part"; else cat >"$target/job-$1.part"; fi
mv "$target/job-$1.part" "$target/job-$1"
SH
cat >"$folder/bin/backend/kokoro-exit" <<'SH'
#!/bin/sh
[ $# -eq 0 ] && exit 0
echo "ERROR: the test printer is out of order" >&2
exit "${DEVICE_URI#kokoro-exit:/}"
SH
cat >"$folder/bin/backend/kokoro-wait" <<'SH'
#!/bin/sh
[ $# -eq 0 ] && exit 0
sleep "${DEVICE_URI#kokoro-wait:/}"
SH
chmod 0700 "$folder/bin/backend/"*
