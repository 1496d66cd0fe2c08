#!/usr/bin/env bash
# Builds the database of the speed table: the demo database (db/create.sh --demo DBNAME) plus
# the carcass weighings of pesagem_1000.sql, the settlements to post of acertos_postagem.sql and
# the 50,000 purchase orders of ordens_compra_50k.sql, each script in one transaction as role
# zorva. The 50,000 orders come last: their keys continue after the highest key of each table.
#
#   bench/data/velocidade.sh DBNAME
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }
db=$1

bash "$REPO/db/create.sh" --demo "$db"
# shellcheck disable=SC1090
. "$(bash "$REPO/scripts/pgserver.sh" env)"
for script in pesagem_1000.sql acertos_postagem.sql ordens_compra_50k.sql; do
  echo "velocidade: $script"
  PGOPTIONS='-c client_min_messages=warning' \
    psql -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres -d "$db" -1 \
    -c 'SET ROLE zorva' -f "$HERE/$script"
done
echo "velocidade: $db ready"
