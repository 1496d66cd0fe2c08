#!/usr/bin/env bash
# Builds the test build (Debug with line tables, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-test, recreates the template database the tests clone, and runs the
# whole suite. Arguments go to ctest (e.g. -R Faturamento). Exits with ctest's code.
#
# ZORVA_JOBS sets the parallelism of the build and of the tests (default: the number of cores).
# Each phase says how long it took; the end of the run lists the time of each test program and
# the slowest test cases.
#
# The tests find the server through the env.sh of scripts/pgserver.sh
# (PGHOST, PGPORT, ZORVA_PGSUPERUSER, ZORVA_ROLE_PASSWORD, ZORVA_CLERK_PASSWORD)
# and clone ZORVA_TEST_TEMPLATE; clones named zt_* left by an interrupted run are
# dropped before the next one.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$REPO"

TEMPLATE_DB=zorva_template

JOBS=${ZORVA_JOBS:-$(nproc)}
phase_start=$SECONDS
phase() { # name: the time since the last phase ended
  echo "== phase $1: $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}

bash scripts/setup.sh
phase install
# Line tables only (-g1): the sanitizers' reports keep their files and lines, and the build is a
# fraction of the size and time of full debug information.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DZORVA_SANITIZE=ON
cmake --build build-test --parallel "$JOBS"
phase build

bash scripts/pgserver.sh start
bash db/create.sh --demo "$TEMPLATE_DB"
phase "database template"

# shellcheck disable=SC1090
. "$(bash scripts/pgserver.sh env)"

# Leftovers of earlier runs that stopped before dropping their clones.
PGOPTIONS='-c client_min_messages=warning' psql -X -q -v ON_ERROR_STOP=1 -U "$ZORVA_PGSUPERUSER" -d postgres <<'SQL'
SELECT format('DROP DATABASE %I WITH (FORCE)', datname)
  FROM pg_database WHERE datname LIKE 'zt\_%' \gexec
SQL

export ZORVA_TEST_TEMPLATE=$TEMPLATE_DB
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}
export UBSAN_OPTIONS=print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}

rm -rf build-test/test-results
set +e
ctest --test-dir build-test --output-on-failure -j"$JOBS" "$@"
rc=$?
set -e
phase tests
cmake -D ZORVA_TEST_RESULTS=build-test/test-results -P cmake/TestTimes.cmake || true
exit "$rc"
