#!/usr/bin/env bash
# Builds a benchmark database: the demo database plus the 100,000 entry invoices of
# notas_entrada_100k.sql, applied in one transaction as role zorva.
#
#   bench/data/notas_entrada_100k.sh DBNAME
#
# Then time the entry-invoice list with bench_entry_invoices (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }
bash "$HERE/../../db/create.sh" --demo "$1"
# shellcheck disable=SC1090
. "$(bash "$HERE/../../scripts/pgserver.sh" env)"
PGOPTIONS='-c client_min_messages=warning' psql -X -q -v ON_ERROR_STOP=1 -U postgres -d "$1" -1 \
  -c 'SET ROLE zorva' -f "$HERE/notas_entrada_100k.sql"
