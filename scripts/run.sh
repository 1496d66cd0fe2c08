#!/usr/bin/env bash
# Builds the host stand-in and the three libraries and opens the incoming cattle billing
# ("Faturamento de Entrada") of the cattlebilling plug-in in the host, on the local stand-in of
# the ERP database (database zorva, clerk login faturista), with the demo print queue.
#
#   scripts/run.sh [--reset] [-- HOST-ARGUMENTS...]
#
# --reset  recreate the database zorva with its demo data (otherwise it is
#          created only when missing, and kept with whatever was entered)
#
# ZORVA_JOBS sets the build's parallelism (default: the number of cores). The tests are not
# built here (scripts/test.sh builds and runs them). Each stage says in one line what it does;
# the output of the database scripts goes to .state/log/demo.log.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$REPO"

usage() { echo "usage: $0 [--reset] [-- HOST-ARGUMENTS...]" >&2; exit 2; }
say() { echo "run: $*"; }

reset=0
host_args=()
while (($#)); do
  case $1 in
    --reset) reset=1 ;;
    --) shift; host_args=("$@"); break ;;
    *) usage ;;
  esac
  shift
done

say "checking the system packages (scripts/setup.sh)"
bash scripts/setup.sh

say "building the host and the libraries in build/ (${ZORVA_JOBS:-$(nproc)} jobs)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "${ZORVA_JOBS:-$(nproc)}" --target zorvahost cattlebilling salesorders inboundinvoices

say "starting the database server (scripts/pgserver.sh)"
bash scripts/pgserver.sh start >/dev/null

STATE=${ZORVA_STATE_DIR:-$REPO/.state}
mkdir -p "$STATE/log"
log=$STATE/log/demo.log
if ((reset)); then
  say "recreating the demo database zorva (its log: $log)"
  demo=(--demo zorva)
else
  say "making the demo database zorva when missing (its log: $log)"
  demo=(--demo --if-missing zorva)
fi
if ! bash db/create.sh "${demo[@]}" >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "run: the demo database could not be made (see $log)" >&2
  exit 1
fi
# A database kept from other versions of the scripts says so.
grep 'other versions' "$log" | sed 's/^create: /run: /' || true

say "starting the demo print queue: every job becomes a file in $STATE/print/jobs/"
bash scripts/printqueue.sh start
CUPS_SERVER=$(bash scripts/printqueue.sh socket)
export CUPS_SERVER

# shellcheck disable=SC1090
. "$(bash scripts/pgserver.sh env)"
# the clerk logs in with the password of the state folder
export PGDATABASE=zorva PGUSER=faturista PGPASSWORD=$ZORVA_CLERK_PASSWORD

cmd=(build/host/zorvahost
     --library build/plugins/cattlebilling/libcattlebilling.so
     --entry Ex_F_Faturamento --modal
     "${host_args[@]}")

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
  say "no display: the window opens on a virtual screen (xvfb-run) where nobody sees it;"
  say "  to see it, run this from a desktop session or with DISPLAY set (ssh -X);"
  say "  to read what it shows instead, add: -- --close-after 5000 --report"
  say "  Ctrl+C stops it"
  exec xvfb-run -a -s "-screen 0 1280x800x24" "${cmd[@]}"
fi
say "opening \"Faturamento de Entrada\" (closing the window ends the run)"
exec "${cmd[@]}"
