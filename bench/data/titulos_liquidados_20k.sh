#!/usr/bin/env bash
# Builds a benchmark database: the demo database plus the recorded receivable settlements of
# titulos_liquidados_20k.sql (a year of 20,000 recorded settlements of the four forms, or N), applied in one transaction as role
# zorva.
#
#   bench/data/titulos_liquidados_20k.sh DBNAME [N]
#
# Then time "Títulos Liquidados" with bench_settled_titles (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 DBNAME [N]" >&2; exit 2; }
titulos=${2:-20000}
[[ $titulos =~ ^[0-9]+$ ]] || { echo "N must be a number" >&2; exit 2; }

bash "$REPO/db/create.sh" --demo "$1"
# shellcheck disable=SC1090
. "$(bash "$REPO/scripts/pgserver.sh" env)"
PGOPTIONS="-c client_min_messages=warning -c zorva_bench.liquidacoes=$titulos" \
  psql -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres -d "$1" -1 \
  -c 'SET ROLE zorva' -f "$HERE/titulos_liquidados_20k.sql"
