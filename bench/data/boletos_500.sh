#!/usr/bin/env bash
# Builds the benchmark database of the slip engine: the demo database (db/create.sh --demo DBNAME)
# plus the 500 open titles of boletos_500.sql over banks 237, 104 and 001, in one transaction as
# role zorva.
#
#   bench/data/boletos_500.sh DBNAME
#
# Then time the engine with bench_slip_engine (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }

bash "$HERE/cria_com_demo.sh" "$1" "$HERE/boletos_500.sql"
echo "boletos_500: titles 9500001 to 9500500 ready"
