#!/usr/bin/env bash
# Builds a benchmark database: the demo database plus the open receivable titles of
# titulos_liquidacao_50k.sql (50,000 for 500 customers, or N), applied in one transaction as role
# zorva.
#
#   bench/data/titulos_liquidacao_50k.sh DBNAME [N]
#
# Then time the settlement of titles with bench_settlement (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 DBNAME [N]" >&2; exit 2; }
titulos=${2:-50000}
[[ $titulos =~ ^[0-9]+$ ]] || { echo "N must be a number" >&2; exit 2; }

bash "$REPO/db/create.sh" --demo "$1"
# shellcheck disable=SC1090
. "$(bash "$REPO/scripts/pgserver.sh" env)"
PGOPTIONS="-c client_min_messages=warning -c zorva_bench.titulos=$titulos" \
  psql -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres -d "$1" -1 \
  -c 'SET ROLE zorva' -f "$HERE/titulos_liquidacao_50k.sql"
