#!/usr/bin/env bash
# Builds the benchmark database of the settlement report: the demo database
# (db/create.sh --demo DBNAME) plus orders 9100 to 9103 of acerto_relatorio_20.sql (20 lots of
# 30 price rows in layouts A and B, and 2 lots of 3 price rows in each), in one transaction as
# role zorva.
#
#   bench/data/acerto_relatorio_20.sh DBNAME
#
# Then time the report with bench_settlement_report (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }

bash "$HERE/cria_com_demo.sh" "$1" "$HERE/acerto_relatorio_20.sql"
echo "acerto_relatorio_20: orders 9100 to 9103 ready"
