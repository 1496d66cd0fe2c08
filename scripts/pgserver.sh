#!/usr/bin/env bash
# The project's own PostgreSQL 15 server, holding the stand-in of the ERP database.
#
#   scripts/pgserver.sh start    create the cluster on first use, start it, wait until ready
#   scripts/pgserver.sh stop     stop it (fast shutdown)
#   scripts/pgserver.sh status   say whether it runs (exit 0) or not (exit 3)
#   scripts/pgserver.sh env      print the path of the env.sh that clients source
#
# Everything lives in the state folder ${ZORVA_STATE_DIR:-<repo>/.state}:
#   pgdata/         the cluster
#   run/            its unix socket (under /tmp when the state path is too long)
#   log/            server log
#   role_password   password of the application role zorva_user (mode 600)
#   clerk_password  password of the demo clerk login faturista (mode 600)
#   auxiliar_password  password of the second demo clerk login auxiliar_faturamento (mode 600)
#   chave_senhas    the key that seals remembered mail passwords (mode 600)
#   env.sh          exports PGHOST, PGPORT and the passwords above
#
# Logins: the superuser postgres only for the operating-system user running
# this script (and the server's own user), through the socket without a
# password; every other login with its password (pg_hba.conf and pg_ident.conf
# are rewritten at every start).
#
# The server listens on the socket folder and on 127.0.0.1 only, port
# ${ZORVA_PGPORT:-54329}. It never touches any other PostgreSQL server of the machine.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
STATE=${ZORVA_STATE_DIR:-$REPO/.state}
mkdir -p "$STATE"
STATE=$(cd "$STATE" && pwd)
PORT=${ZORVA_PGPORT:-54329}
PGBIN=${ZORVA_PGBIN:-/usr/lib/postgresql/15/bin}
PGDATA=$STATE/pgdata
RUNDIR=$STATE/run
# A unix socket path is limited to 107 bytes: a deep state folder gets its
# socket folder under /tmp instead.
if ((${#RUNDIR} + ${#PORT} + 12 > 100)); then
  RUNDIR=/tmp/zorva-pg-$(printf '%s' "$STATE" | sha256sum | cut -c1-12)
fi
LOGDIR=$STATE/log
ENVFILE=$STATE/env.sh

die() { echo "pgserver: $*" >&2; exit 1; }

if ! [[ $PORT =~ ^[0-9]+$ ]] || ((PORT < 1 || PORT > 65535)); then
  die "ZORVA_PGPORT must be a port number, not '$PORT'"
fi

# initdb and postgres refuse to run as root: as root the server runs as the OS
# user postgres; any other user runs it as itself.
if [[ $(id -u) -eq 0 ]]; then
  PGOSUSER=postgres
  as_server() { (cd / && runuser -u "$PGOSUSER" -- "$@"); }
else
  PGOSUSER=$(id -un)
  as_server() { (cd / && "$@"); }
fi

ensure_os_user() {
  [[ $(id -u) -eq 0 ]] || return 0
  if ! id -u "$PGOSUSER" >/dev/null 2>&1; then
    echo "pgserver: creating system user $PGOSUSER"
    useradd --system --user-group --home-dir /var/lib/postgresql --shell /bin/bash "$PGOSUSER"
  fi
}

# The server user must be able to walk down to the state folder.
ensure_traversable() {
  [[ $(id -u) -eq 0 ]] || return 0
  local dirs=() dir=$STATE i
  while [[ $dir != / ]]; do
    dirs+=("$dir")
    dir=$(dirname "$dir")
  done
  # from the top down, so each test sees its parents already open
  for ((i = ${#dirs[@]} - 1; i >= 0; i--)); do
    if ! as_server test -x "${dirs[i]}"; then
      echo "pgserver: letting $PGOSUSER traverse ${dirs[i]} (chmod o+x)"
      chmod o+x "${dirs[i]}"
    fi
  done
}

random_secret() {
  # 32 characters from [A-Za-z0-9]
  local s=""
  while ((${#s} < 32)); do
    s+=$(head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  done
  printf '%s' "${s:0:32}"
}

# Creates the secret file on first use; never prints its content.
ensure_secret() {
  local file=$1
  if [[ ! -s $file ]]; then
    (umask 077 && random_secret >"$file.tmp" && mv -f "$file.tmp" "$file")
  fi
  chmod 600 "$file"
}

write_env() {
  ensure_secret "$STATE/role_password"
  ensure_secret "$STATE/clerk_password"
  ensure_secret "$STATE/auxiliar_password"
  ensure_secret "$STATE/chave_senhas"
  local tmp=$ENVFILE.tmp.$$
  {
    echo "# Written by scripts/pgserver.sh: connection to the project's own PostgreSQL server."
    echo "# Source it; the passwords are read from their files, never written here."
    printf 'export ZORVA_STATE_DIR=%q\n' "$STATE"
    printf 'export PGHOST=%q\n' "$RUNDIR"
    printf 'export PGPORT=%q\n' "$PORT"
    printf 'export ZORVA_PGSUPERUSER=postgres\n'
    # shellcheck disable=SC2016 # read when env.sh is sourced
    printf 'export ZORVA_ROLE_PASSWORD="$(cat %q)"\n' "$STATE/role_password"
    # shellcheck disable=SC2016
    printf 'export ZORVA_CLERK_PASSWORD="$(cat %q)"\n' "$STATE/clerk_password"
    # shellcheck disable=SC2016
    printf 'export ZORVA_AUXILIAR_PASSWORD="$(cat %q)"\n' "$STATE/auxiliar_password"
    # the key that seals remembered passwords: a file outside code and database
    printf 'export ZORVA_CHAVE_SENHAS_FILE=%q\n' "$STATE/chave_senhas"
  } >"$tmp"
  chmod 644 "$tmp"
  mv -f "$tmp" "$ENVFILE"
}

running() {
  [[ -f $PGDATA/PG_VERSION ]] && as_server "$PGBIN/pg_ctl" status -D "$PGDATA" >/dev/null 2>&1
}

init_cluster() {
  echo "pgserver: creating the cluster in $PGDATA"
  rm -rf "$PGDATA"
  mkdir -p "$PGDATA"
  chown "$PGOSUSER:" "$PGDATA"
  chmod 700 "$PGDATA"
  as_server "$PGBIN/initdb" -D "$PGDATA" -U postgres -E UTF8 --locale=C.UTF-8 \
    --auth-local=peer --auth-host=scram-sha-256 --no-instructions >"$LOGDIR/initdb.log" 2>&1 ||
    { cat "$LOGDIR/initdb.log" >&2; die "initdb failed"; }
  echo "include 'zorva.conf'" | as_server tee -a "$PGDATA/postgresql.conf" >/dev/null
}

# Who may log in, rewritten at every start (and reloaded when the server runs), so
# a cluster made by an older version of this script gets it too. Only the
# operating-system users that run these scripts reach the superuser, through the
# socket and without a password (peer authentication mapped to postgres); every
# other login gives its password, on the socket as on 127.0.0.1.
write_access() {
  local runner
  runner=$(id -un)
  {
    echo "# Written by scripts/pgserver.sh at every start; edit the script, not this file."
    echo "# MAPNAME  SYSTEM-USER  PG-USER"
    printf 'scripts    %s    postgres\n' "$runner"
    [[ $runner == "$PGOSUSER" ]] || printf 'scripts    %s    postgres\n' "$PGOSUSER"
  } | as_server tee "$PGDATA/pg_ident.conf" >/dev/null
  as_server tee "$PGDATA/pg_hba.conf" >/dev/null <<'EOF'
# Written by scripts/pgserver.sh at every start; edit the script, not this file.
# The superuser only for the operating-system users that run the scripts;
# every other login with its password.
# TYPE  DATABASE  USER      ADDRESS       METHOD
local   all       postgres                peer map=scripts
local   all       all                     scram-sha-256
host    all       all       127.0.0.1/32  scram-sha-256
EOF
}

# Rewritten at every start, so a change of port or setting takes effect on restart.
write_settings() {
  as_server tee "$PGDATA/zorva.conf" >/dev/null <<EOF
# Written by scripts/pgserver.sh at every start; edit the script, not this file.
listen_addresses = '127.0.0.1'
port = $PORT
unix_socket_directories = '$RUNDIR'
unix_socket_permissions = 0777
max_connections = 200
shared_buffers = 128MB
# a throwaway cluster for development and tests: speed over durability
fsync = off
synchronous_commit = off
full_page_writes = off
wal_level = minimal
max_wal_senders = 0
checkpoint_timeout = 30min
max_wal_size = 2GB
password_encryption = scram-sha-256
# no statement text in the log, not even of a failed statement: some carry
# passwords (the error itself is still logged)
log_statement = 'none'
log_min_error_statement = panic
log_parameter_max_length_on_error = 0
log_line_prefix = '%m [%p] %q%u@%d '
lc_messages = 'C'
# the ERP's lists are many short queries; compiling them costs more than it saves
jit = off
EOF
}

cmd_start() {
  [[ -x $PGBIN/pg_ctl ]] || die "PostgreSQL 15 is not installed ($PGBIN); run scripts/setup.sh"
  ensure_os_user
  mkdir -p "$RUNDIR" "$LOGDIR"
  chown "$PGOSUSER:" "$RUNDIR" "$LOGDIR"
  chmod 755 "$STATE" "$RUNDIR" "$LOGDIR"
  ensure_traversable
  if running; then
    local live_port
    live_port=$(sed -n 4p "$PGDATA/postmaster.pid" 2>/dev/null || true)
    if [[ -n $live_port && $live_port != "$PORT" ]]; then
      die "already running on port $live_port, not $PORT: stop it first"
    fi
    write_env
    write_access
    as_server "$PGBIN/pg_ctl" reload -D "$PGDATA" >/dev/null
    echo "pgserver: already running (socket $RUNDIR, port $PORT)"
    return 0
  fi
  write_env
  [[ -f $PGDATA/PG_VERSION ]] || init_cluster
  chown -R "$PGOSUSER:" "$PGDATA"
  write_access
  write_settings
  if ! as_server "$PGBIN/pg_ctl" start -D "$PGDATA" -w -t 60 -l "$LOGDIR/postgresql.log" >/dev/null; then
    tail -n 20 "$LOGDIR/postgresql.log" >&2 || true
    die "the server did not start (log: $LOGDIR/postgresql.log)"
  fi
  # pg_ctl -w returns once the server accepts connections; make sure of it.
  local i
  for ((i = 0; i < 100; i++)); do
    "$PGBIN/pg_isready" -q -h "$RUNDIR" -p "$PORT" -U postgres -d postgres && break
    sleep 0.1
  done
  "$PGBIN/pg_isready" -q -h "$RUNDIR" -p "$PORT" -U postgres -d postgres || die "the server does not answer on $RUNDIR port $PORT"
  echo "pgserver: started (socket $RUNDIR, port $PORT)"
}

cmd_stop() {
  if running; then
    as_server "$PGBIN/pg_ctl" stop -D "$PGDATA" -m fast -w -t 60 >/dev/null
    echo "pgserver: stopped"
  else
    echo "pgserver: not running"
  fi
}

cmd_status() {
  if running; then
    echo "pgserver: running (socket $RUNDIR, port $PORT, data $PGDATA)"
  else
    echo "pgserver: not running (data $PGDATA)"
    return 3
  fi
}

cmd_env() {
  # Written again each time: a state folder made before a secret was added gets it too.
  write_env
  echo "$ENVFILE"
}

case ${1:-} in
  start) cmd_start ;;
  stop) cmd_stop ;;
  status) cmd_status ;;
  env) cmd_env ;;
  *)
    echo "usage: $0 start|stop|status|env" >&2
    exit 2
    ;;
esac
