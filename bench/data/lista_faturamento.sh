#!/usr/bin/env bash
# Runs the billing list query (lista_faturamento_entrada.sql) as the window's
# default search does: one company, situation 'RE', date switch "Abate" on a
# day, view-all switch off (only orders with producer invoices).
#
#   bench/data/lista_faturamento.sh [--explain] [--todos] [--sem-data] DBNAME [EMPRESA [DATA]]
#
# EMPRESA defaults to 1, DATA (yyyy-mm-dd) to today. --todos turns the view-all
# switch on; --sem-data unticks "Selecionar Data" (orders of any date);
# --explain prints EXPLAIN (ANALYZE, BUFFERS) instead of the rows.
# The connection comes from the env.sh of scripts/pgserver.sh.
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)

explain=0
todos=0
abate=1
args=()
for a in "$@"; do
  case $a in
    --explain) explain=1 ;;
    --todos) todos=1 ;;
    --sem-data) abate=0 ;;
    *) args+=("$a") ;;
  esac
done
[[ ${#args[@]} -ge 1 ]] || { echo "usage: $0 [--explain] [--todos] [--sem-data] DBNAME [EMPRESA [DATA]]" >&2; exit 2; }
db=${args[0]}
empresa=${args[1]:-1}
data="'${args[2]:-$(date +%F)}'"
((abate)) || data=NULL

# shellcheck disable=SC1090
. "$(bash "$REPO/scripts/pgserver.sh" env)"

sql=$(cat "$HERE/lista_faturamento_entrada.sql")
if ((!todos)); then
  sql=${sql//'/*FILTRO*/'/'AND EXISTS(SELECT * FROM ZORVA_PEC.NOTA_FISCAL_PRODUTOR WHERE NOTA_FISCAL_PRODUTOR.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO)'}
  sql=${sql//'/*FILTRO2*/'/"and a.situacao_acerto = 'C'"}
fi
prefix=""
((explain)) && prefix="EXPLAIN (ANALYZE, BUFFERS) "

psql -X -q -h "$PGHOST" -p "$PGPORT" -U postgres -d "$db" -v ON_ERROR_STOP=1 \
  -v EMPRESA="$empresa" \
  -v SITUACAO1=NULL -v SITUACAO2=NULL -v SITUACAO3="'RE'" \
  -v SITUACAO4=NULL -v SITUACAO5=NULL -v SITUACAO6=NULL \
  -v ORDEM_COMPRA=0 -v ABATE="$abate" -v FECHAMENTO=0 -v EMISSAO=0 \
  -v DATA_INICIO="$data" -v DATA_FIM="$data" \
  -v PROPRIETARIO=0 -v ASSESSOR=0 -v ID_ORDEM_COMPRA_GADO=0 -v ID_ESPECIE_GADO=0 \
  <<SQL
\\pset pager off
$prefix$sql;
SQL
