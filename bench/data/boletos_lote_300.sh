#!/usr/bin/env bash
# Builds the benchmark database of the title list's "&Boleto": the demo database
# (db/create.sh --demo DBNAME) plus the 300 titles of boletos_lote_300.sql, 200 without a slip and
# 100 with one, in one transaction as role zorva.
#
#   bench/data/boletos_lote_300.sh DBNAME
#
# Then time the run with bench_slip_batch (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }

bash "$HERE/cria_com_demo.sh" "$1" "$HERE/boletos_lote_300.sql"
echo "boletos_lote_300: titles 9600001 to 9600300 ready"
