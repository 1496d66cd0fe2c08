#!/usr/bin/env bash
# Builds the benchmark database of the laser slips: the demo database, 100,000 receivable titles
# (titulos_receber_100k.sql) and a load of 300 titles in collection (boletos_laser_300.sql),
# each applied in one transaction as role zorva.
#
#   bench/data/boletos_laser_300.sh DBNAME
#
# Then time the laser slips with bench_laser_slips (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }

bash "$HERE/titulos_receber_100k.sh" "$1"
# shellcheck disable=SC1090
. "$(bash "$REPO/scripts/pgserver.sh" env)"
PGOPTIONS="-c client_min_messages=warning" \
  psql -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres -d "$1" -1 \
  -c 'SET ROLE zorva' -f "$HERE/boletos_laser_300.sql"
# Statistics of every table, not only those the load filled: the slip-number draw and the range
# check read the demo's banks, accounts and counters, and a run planned on a database that
# autovacuum has not reached yet reads two to three times slower.
psql -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres -d "$1" -c 'ANALYZE'
