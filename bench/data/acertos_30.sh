#!/usr/bin/env bash
# Builds the benchmark database of the settlement form: the demo database
# (db/create.sh --demo DBNAME) plus order 9000 of acertos_30.sql (30 settlements,
# 30 producer invoices, 30 slaughter lots), applied in one transaction as role zorva.
#
#   bench/data/acertos_30.sh DBNAME
#
# Then time the settlement form with bench_settlement_form (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }

bash "$HERE/cria_com_demo.sh" "$1" "$HERE/acertos_30.sql"
echo "acertos_30: order 9000 ready"
