#!/usr/bin/env bash
# The speed table of the main roads: every benchmark as the clerk (the host's session: role
# password, zorva_user, company 1) with every row policy on, on the database of
# bench/data/velocidade.sh (the demo plus 50,000 purchase orders), each figure beside a baseline
# measured in the same run. One row per road: figure, baseline, ratio, goal, statements and round
# trips the library sent, and whether the row meets its goal. The ratio is the figure over the
# baseline, or, for a road whose benchmark pairs every run with a baseline measured next to it
# (the billing searches), the median of those runs' own ratios, which a change of the machine's
# load during the run moves far less.
#
#   bench/speed-table.sh [--runs N]
#
# Builds the benchmarks in build-bench (Release, no sanitizers), starts the database server, makes
# the database zorva_velocidade when it is missing or its scripts changed (some minutes), runs the
# benchmarks one after the other and prints the table. Each program's whole output is kept in
# build-bench/speed/. Exits non-zero when a benchmark fails or a row misses its goal.
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$REPO"

runs=5
while (($#)); do
  case $1 in
    --runs) runs=$2; shift ;;
    *) echo "usage: $0 [--runs N]" >&2; exit 2 ;;
  esac
  shift
done

programs=(bench_billing_list bench_purchase_orders bench_weighing bench_posting bench_dataset)
bash scripts/setup.sh >/dev/null
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVA_SANITIZE=OFF >/dev/null
cmake --build build-bench --parallel "${ZORVA_JOBS:-$(nproc)}" --target "${programs[@]}"

bash scripts/pgserver.sh start
# shellcheck disable=SC1090
. "$(bash scripts/pgserver.sh env)"
db=zorva_velocidade
# The data's version: the database scripts and the benchmark's data scripts.
versao=$(find db bench/data -type f \( -name '*.sql' -o -name '*.sh' \) -print0 | sort -z | xargs -0 cat | sha1sum | cut -c1-16)
atual=$(psql -X -At -U "$ZORVA_PGSUPERUSER" -d postgres \
  -c "select shobj_description(oid, 'pg_database') from pg_database where datname = '$db'")
if [[ $atual != "velocidade $versao" ]]; then
  bash bench/data/velocidade.sh "$db"
  psql -X -q -U "$ZORVA_PGSUPERUSER" -d postgres -c "comment on database $db is 'velocidade $versao'"
fi

out=build-bench/speed
mkdir -p "$out"
export PGDATABASE=$db PGUSER=faturista PGPASSWORD=$ZORVA_CLERK_PASSWORD QT_QPA_PLATFORM=offscreen
falhou=0
for p in "${programs[@]}"; do
  echo "== $p" >&2
  if ! "build-bench/bench/$p" --runs "$runs" >"$out/$p.txt" 2>"$out/$p.err"; then
    echo "$p failed (see $out/$p.txt and $out/$p.err):" >&2
    tail -5 "$out/$p.err" >&2
    falhou=1
  fi
done

echo
echo "Speed table: $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD)$(git diff --quiet || echo ' (changed)'), $runs runs, medians"
echo
grep -h '^SPEED' "$out"/*.txt | awk -F'\t' '
  BEGIN {
    printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", "road", "ms", "baseline", "baseline ms", "ratio", "goal",
      "statements / round trips", "met"
    print "|---|---:|---|---:|---:|---:|---:|---|"
    bad = 0
  }
  {
    ratio = $11 != "" ? $11 + 0 : ($5 > 0 ? $3 / $5 : 0)
    ok = (ratio <= $6 + 1e-9) && $9 == 1
    if (!ok) bad = 1
    remark = $10 != "" ? " (" $10 ")" : ""
    printf "| %s | %.1f | %s | %.1f | %.2f | %.2f | %s / %s | %s%s |\n", $2, $3, $4, $5, ratio, $6, $7, $8,
      ok ? "yes" : "NO", remark
  }
  END { exit bad }' || falhou=1
exit "$falhou"
