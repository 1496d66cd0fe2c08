#!/usr/bin/env bash
# Builds the benchmark database of the posting of a settlement: the demo database
# (db/create.sh --demo DBNAME) plus orders 9101 to 9103 of acertos_postagem.sql, applied in one
# transaction as role zorva.
#
#   bench/data/acertos_postagem.sh DBNAME
#
# Then time the posting with bench_posting (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }
db=$1

bash "$REPO/db/create.sh" --demo "$db"
# shellcheck disable=SC1090
. "$(bash "$REPO/scripts/pgserver.sh" env)"
PGOPTIONS='-c client_min_messages=warning' \
  psql -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres -d "$db" -1 \
  -c 'SET ROLE zorva' -f "$HERE/acertos_postagem.sql"
echo "acertos_postagem: orders 9101 to 9103 ready"
