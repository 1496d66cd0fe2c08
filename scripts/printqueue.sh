#!/usr/bin/env bash
# A print queue of the project's own for the demo: a print scheduler listening on a socket of the
# state folder, with two queues whose device writes every job to a file a clerk can read.
#
#   scripts/printqueue.sh start    start the scheduler (first use: set it and its queues up)
#   scripts/printqueue.sh stop     stop it
#   scripts/printqueue.sh socket   print the socket a client sets as CUPS_SERVER
#
# The queues: "matricial" (the dot-matrix printer of the slips, the default) and "laser" (the
# reports). Each job lands in ${ZORVA_STATE_DIR:-<repo>/.state}/print/jobs/ as
# <date>-<time>-<job>.pdf when it is a PDF, else as <...>.prn (the printer's raw bytes) beside a
# <...>.txt with its control codes removed. It never touches the machine's own print system.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
STATE=${ZORVA_STATE_DIR:-$REPO/.state}
mkdir -p "$STATE"
STATE=$(cd "$STATE" && pwd)
ROOT=$STATE/print
JOBS=$ROOT/jobs
SOCKET=$ROOT/cups.sock
if ((${#SOCKET} > 100)); then
  SOCKET=/tmp/zorva-cups-$(printf '%s' "$STATE" | sha256sum | cut -c1-12).sock
fi
CUPSD=/usr/sbin/cupsd

die() { echo "printqueue: $*" >&2; exit 1; }

running() {
  [[ -f $ROOT/cupsd.pid ]] && kill -0 "$(cat "$ROOT/cupsd.pid")" 2>/dev/null
}

setup() {
  mkdir -p "$ROOT"/{spool,tmp,cache,state,bin/backend} "$JOBS"
  chmod 755 "$ROOT"
  # the device runs as the scheduler's user
  chmod 1777 "$JOBS"
  for sub in filter daemon notifier; do
    ln -sfn "/usr/lib/cups/$sub" "$ROOT/bin/$sub"
  done
  cat >"$ROOT/bin/backend/arquivo" <<'EOF'
#!/bin/sh
# A device that writes each job to a file of the folder in its address (arquivo:/folder).
[ $# -eq 0 ] && { echo 'direct arquivo "Unknown" "Arquivo"'; exit 0; }
dir="${DEVICE_URI#arquivo:}"
name="$(date +%Y%m%d-%H%M%S)-$1"
tmp="$dir/.$name"
if [ -n "$6" ]; then cat "$6" >"$tmp"; else cat >"$tmp"; fi
if [ "$(head -c 4 "$tmp")" = "%PDF" ]; then
  mv "$tmp" "$dir/$name.pdf"
else
  mv "$tmp" "$dir/$name.prn"
  # the text without the printer's escape codes (with their parameter bytes: two of an absolute
  # position, one of a page length, pitch, spacing or mode) and control characters, read as bytes
  # over the whole job (a parameter byte may be a line feed)
  perl -0777 -pe 's/\e\$..//gs; s/\e[CW!wx3AJQl-].//gs; s/\e.//gs; tr/\000-\010\013\016-\037\r//d' \
    "$dir/$name.prn" >"$dir/$name.txt"
fi
chmod 644 "$dir/$name".* 2>/dev/null
exit 0
EOF
  chmod 755 "$ROOT/bin/backend/arquivo"
  cat >"$ROOT/cupsd.conf" <<EOF
Listen $SOCKET
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$ROOT/cups-files.conf" <<EOF
ServerRoot $ROOT
ServerBin $ROOT/bin
RequestRoot $ROOT/spool
TempDir $ROOT/tmp
CacheDir $ROOT/cache
StateDir $ROOT/state
ErrorLog $ROOT/error_log
AccessLog $ROOT/access_log
PageLog $ROOT/page_log
EOF
}

start() {
  [[ -x $CUPSD ]] || die "no print scheduler ($CUPSD): scripts/setup.sh installs it"
  running && return 0
  setup
  setsid "$CUPSD" -f -c "$ROOT/cupsd.conf" -s "$ROOT/cups-files.conf" </dev/null >/dev/null 2>&1 &
  echo $! >"$ROOT/cupsd.pid"
  for _ in $(seq 100); do
    [[ -S $SOCKET ]] && break
    sleep 0.1
  done
  [[ -S $SOCKET ]] || die "the scheduler did not start (see $ROOT/error_log)"
  export CUPS_SERVER=$SOCKET
  lpadmin -p matricial -v "arquivo:$JOBS" -D "Impressora matricial (arquivos em $JOBS)" -E
  lpadmin -p laser -v "arquivo:$JOBS" -D "Impressora laser (arquivos em $JOBS)" -E
  lpadmin -d matricial
}

stop() {
  if running; then
    kill "$(cat "$ROOT/cupsd.pid")"
  fi
  rm -f "$ROOT/cupsd.pid"
}

case ${1-} in
  start) start ;;
  stop) stop ;;
  socket) echo "$SOCKET" ;;
  *) echo "usage: $0 start|stop|socket" >&2; exit 2 ;;
esac
