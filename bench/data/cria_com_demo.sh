#!/usr/bin/env bash
# What the benchmark databases share: the demo database (db/create.sh --demo DBNAME) plus a
# script of benchmark rows, applied in one transaction as role zorva.
#
#   bench/data/cria_com_demo.sh DBNAME SCRIPT.sql
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
[[ $# -eq 2 ]] || { echo "usage: $0 DBNAME SCRIPT.sql" >&2; exit 2; }

bash "$REPO/db/create.sh" --demo "$1"
# shellcheck disable=SC1090
. "$(bash "$REPO/scripts/pgserver.sh" env)"
PGOPTIONS='-c client_min_messages=warning' \
  psql -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres -d "$1" -1 \
  -c 'SET ROLE zorva' -f "$2"
