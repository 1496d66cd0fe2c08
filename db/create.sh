#!/usr/bin/env bash
# (Re)creates a database holding the stand-in of the ERP database on the
# project's own server (scripts/pgserver.sh).
#
#   db/create.sh [--demo] [--if-missing] DBNAME
#
# 1. db/roles.sql on the cluster (roles are cluster-wide; idempotent), and the
#    password of the clerk login faturista from ZORVA_CLERK_PASSWORD.
# 2. DROP DATABASE DBNAME (if it exists) and CREATE DATABASE DBNAME owned by zorva.
# 3. db/schema/*.sql in name order, each in one transaction, as role zorva, so
#    every object is owned by zorva and the default privileges of
#    000_roles_schemas.sql give zorva_user its rights on it.
# 4. zorva.protege_dados_da_sessao(): every table the application role reaches
#    answers only connections that passed the role's password check; then, as
#    superuser, db/comparacoes_sem_vazamento.sql, so that key comparisons keep
#    their index plans under those policies.
# 5. The salted hash of ZORVA_ROLE_PASSWORD into zorva.role_password.
# 6. With --demo: db/demo/*.sql in name order, the same way (each script may name the folder db/
#    as :'dbdir', for the demo's files).
#
# --if-missing: leave an existing database alone (and say so when it was made
# from other versions of the scripts).
#
# The connection comes from the env.sh of scripts/pgserver.sh (socket, port);
# the passwords from ZORVA_ROLE_PASSWORD / ZORVA_CLERK_PASSWORD when set, else
# from the state folder. They are never printed.
set -euo pipefail

DBDIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(dirname "$DBDIR")

usage() { echo "usage: $0 [--demo] [--if-missing] DBNAME" >&2; exit 2; }
die() { echo "create: $*" >&2; exit 1; }

demo=0
if_missing=0
db=""
for arg in "$@"; do
  case $arg in
    --demo) demo=1 ;;
    --if-missing) if_missing=1 ;;
    -*) usage ;;
    *) [[ -z $db ]] || usage; db=$arg ;;
  esac
done
[[ -n $db ]] || usage
[[ $db =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || die "database name must match [a-z_][a-z0-9_]*: '$db'"
[[ $db != postgres && $db != template0 && $db != template1 ]] || die "refusing to recreate '$db'"

# Keep the passwords given by the caller; env.sh would overwrite them.
given_role_password=${ZORVA_ROLE_PASSWORD-}
given_clerk_password=${ZORVA_CLERK_PASSWORD-}
given_assistant_password=${ZORVA_AUXILIAR_PASSWORD-}
envfile=$(bash "$REPO/scripts/pgserver.sh" env)
# shellcheck disable=SC1090
. "$envfile"
[[ -n $given_role_password ]] && ZORVA_ROLE_PASSWORD=$given_role_password
[[ -n $given_clerk_password ]] && ZORVA_CLERK_PASSWORD=$given_clerk_password
[[ -n $given_assistant_password ]] && ZORVA_AUXILIAR_PASSWORD=$given_assistant_password
export ZORVA_ROLE_PASSWORD ZORVA_CLERK_PASSWORD ZORVA_AUXILIAR_PASSWORD
[[ -n $ZORVA_ROLE_PASSWORD ]] || die "ZORVA_ROLE_PASSWORD is empty"
[[ -n $ZORVA_CLERK_PASSWORD ]] || die "ZORVA_CLERK_PASSWORD is empty"
[[ -n ${ZORVA_AUXILIAR_PASSWORD-} ]] || die "ZORVA_AUXILIAR_PASSWORD is empty"

export PGOPTIONS='-c client_min_messages=warning'
PSQL=(psql -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres)

shopt -s nullglob
schema_files=("$DBDIR"/schema/*.sql)
demo_files=()
((demo)) && demo_files=("$DBDIR"/demo/*.sql)
# name order, independent of the locale
((${#schema_files[@]})) && mapfile -t schema_files < <(printf '%s\n' "${schema_files[@]}" | LC_ALL=C sort)
((${#demo_files[@]})) && mapfile -t demo_files < <(printf '%s\n' "${demo_files[@]}" | LC_ALL=C sort)

# Fingerprint of the scripts a database is made from, kept as its comment.
fingerprint() {
  local f
  for f in "$DBDIR/roles.sql" "${schema_files[@]}" "$DBDIR/comparacoes_sem_vazamento.sql" "${demo_files[@]}"; do
    printf '%s\n' "${f#"$DBDIR"/}"
    cat "$f"
  done | sha256sum | cut -c1-16
}
comment="ERP stand-in from db/ scripts $(fingerprint)"
((demo)) && comment+=" with demo data"

if ((if_missing)); then
  existing=$("${PSQL[@]}" -d postgres -At -v db="$db" <<'SQL'
SELECT coalesce(shobj_description(oid, 'pg_database'), '-') FROM pg_database WHERE datname = :'db';
SQL
  )
  if [[ -n $existing ]]; then
    if [[ $existing != "$comment" ]]; then
      echo "create: database $db exists but was made from other versions of the db/ scripts; kept as it is (scripts/run.sh --reset recreates it)" >&2
    fi
    exit 0
  fi
fi

echo "create: roles"
"${PSQL[@]}" -d postgres -f "$DBDIR/roles.sql"
"${PSQL[@]}" -d postgres <<'SQL'
SET log_min_error_statement = panic;
\getenv clerk_password ZORVA_CLERK_PASSWORD
ALTER ROLE faturista PASSWORD :'clerk_password';
\getenv assistant_password ZORVA_AUXILIAR_PASSWORD
ALTER ROLE auxiliar_faturamento PASSWORD :'assistant_password';
SQL

echo "create: database $db"
"${PSQL[@]}" -d postgres -v db="$db" <<'SQL'
SELECT format('ALTER DATABASE %I IS_TEMPLATE false', datname)
  FROM pg_database WHERE datname = :'db' AND datistemplate \gexec
DROP DATABASE IF EXISTS :"db" WITH (FORCE);
CREATE DATABASE :"db" OWNER zorva TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8';
SQL

apply() {
  local f=$1
  echo "create: ${f#"$REPO"/}"
  "${PSQL[@]}" -d "$db" -1 -v dbdir="$DBDIR" -c 'SET ROLE zorva' -f "$f"
}

for f in "${schema_files[@]}"; do apply "$f"; done

echo "create: data behind the connection's check"
"${PSQL[@]}" -d "$db" -1 -c 'SET ROLE zorva' -c 'CALL zorva.protege_dados_da_sessao()'
"${PSQL[@]}" -d "$db" -1 -f "$DBDIR/comparacoes_sem_vazamento.sql"

"${PSQL[@]}" -d "$db" <<'SQL'
SET log_min_error_statement = panic;
\getenv role_password ZORVA_ROLE_PASSWORD
SET ROLE zorva;
INSERT INTO zorva.role_password (role_name, password_hash)
VALUES ('zorva_user', public.crypt(:'role_password', public.gen_salt('bf')))
ON CONFLICT (role_name) DO UPDATE SET password_hash = excluded.password_hash, changed_at = now();
SQL

for f in "${demo_files[@]}"; do apply "$f"; done

"${PSQL[@]}" -d postgres -v db="$db" -v comment="$comment" <<'SQL'
COMMENT ON DATABASE :"db" IS :'comment';
SQL
echo "create: database $db ready"
