#!/usr/bin/env bash
# Builds the benchmark database of the NF-e text: the demo database (db/create.sh --demo DBNAME)
# plus the 50 notes of 30 items of notas_tx2.sql, applied in one transaction as role zorva.
#
#   bench/data/notas_tx2.sh DBNAME
#
# Then run bench_tx2 (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }

bash "$HERE/cria_com_demo.sh" "$1" "$HERE/notas_tx2.sql"
echo "notas_tx2: notes 980001 to 980050 ready"
