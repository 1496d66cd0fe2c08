#!/usr/bin/env bash
# Builds the benchmark database of the posting of a settlement: the demo database
# (db/create.sh --demo DBNAME) plus orders 9101 to 9103 and 9301 to 9380 of acertos_postagem.sql,
# applied in one transaction as role zorva.
#
#   bench/data/acertos_postagem.sh DBNAME
#
# Then time the posting with bench_posting (see bench/data/README.md).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 DBNAME" >&2; exit 2; }

bash "$HERE/cria_com_demo.sh" "$1" "$HERE/acertos_postagem.sql"
echo "acertos_postagem: orders 9101 to 9103 and 9301 to 9380 ready"
