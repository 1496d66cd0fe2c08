#!/usr/bin/env bash
# Builds the benchmark database of the carcass weighings: the demo database
# (db/create.sh --demo DBNAME) plus orders 9201 and 9202 of pesagem_1000.sql (an empty lot
# planned for 1,000 heads; lots of 10 to 1,000 carcasses of one to four species), applied in
# one transaction as role zorva.
#
#   bench/data/pesagem_1000.sh DBNAME
#
# Then run bench_weighing (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }

bash "$HERE/cria_com_demo.sh" "$1" "$HERE/pesagem_1000.sql"
echo "pesagem_1000: orders 9201 and 9202 ready"
