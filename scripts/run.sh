#!/usr/bin/env bash
# Builds everything and opens the incoming cattle billing ("Faturamento de
# Entrada") of the cattlebilling plug-in in the host stand-in, on the local
# stand-in of the ERP database (database zorva, clerk login faturista).
#
#   scripts/run.sh [--reset] [-- HOST-ARGUMENTS...]
#
# --reset  recreate the database zorva with its demo data (otherwise it is
#          created only when missing, and kept with whatever was entered)
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$REPO"

usage() { echo "usage: $0 [--reset] [-- HOST-ARGUMENTS...]" >&2; exit 2; }

reset=0
host_args=()
while (($#)); do
  case $1 in
    --reset) reset=1 ;;
    --) shift; host_args=("$@"); break ;;
    *) usage ;;
  esac
  shift
done

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "${ZORVA_JOBS:-8}"

bash scripts/pgserver.sh start
if ((reset)); then
  bash db/create.sh --demo zorva
else
  bash db/create.sh --demo --if-missing zorva
fi

# shellcheck disable=SC1090
. "$(bash scripts/pgserver.sh env)"
# the clerk logs in with the password of the state folder
export PGDATABASE=zorva PGUSER=faturista PGPASSWORD=$ZORVA_CLERK_PASSWORD

cmd=(build/host/zorvahost
     --library build/plugins/cattlebilling/libcattlebilling.so
     --entry Ex_F_Faturamento --modal
     "${host_args[@]}")

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
  echo "run: no DISPLAY and no QT_QPA_PLATFORM: running under xvfb-run on a virtual screen (nothing will be visible)"
  exec xvfb-run -a "${cmd[@]}"
fi
exec "${cmd[@]}"
