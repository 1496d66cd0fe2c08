#!/usr/bin/env bash
# Builds a benchmark database: the demo database (db/create.sh --demo DBNAME)
# plus the 50,000 purchase orders of ordens_compra_50k.sql, applied in one
# transaction as role zorva.
#
#   bench/data/ordens_compra_50k.sh DBNAME
#
# Then time the billing list with bench_billing_list (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }
db=$1

bash "$REPO/db/create.sh" --demo "$db"
# shellcheck disable=SC1090
. "$(bash "$REPO/scripts/pgserver.sh" env)"
echo "ordens_compra_50k: generating"
start=$(date +%s.%N)
PGOPTIONS='-c client_min_messages=warning' \
  psql -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres -d "$db" -1 \
  -c 'SET ROLE zorva' -f "$HERE/ordens_compra_50k.sql"
end=$(date +%s.%N)
printf 'ordens_compra_50k: done in %.1f s\n' "$(echo "$end - $start" | bc)"
