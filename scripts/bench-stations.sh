#!/usr/bin/env bash
# Several clerks at once: koventa-stations with 1, 2 and 4 clerks (or --stations "LIST"),
# embedded or on a private Firebird server on loopback (--server), each run on a fresh copy
# of the full data set, the counts taking turns round after round. Prints every run and,
# per count of clerks, the median documents issued a second and its ratio to one clerk's.
#   scripts/bench-stations.sh [--server [--as-clerk]] [--db-port N] [--stations "1 2 4"]
#                             [--applications N] [--rounds N] [--audit-cost]
# --as-clerk: on the server the clerks log in as a level-2 program user with his own server
# login, as a station does, instead of as SYSDBA. --audit-cost: every run is made twice, with
# the database's record of changes and without it, in turns, and their ratio printed.
# The data set is scripts/bench.sh's (made by it when missing). Run it on an otherwise idle
# machine: every commit waits for the disk, and so do the clerks.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KOVENTA_BUILD_DIR:-build}
counts="1 2 4"
applications=300
rounds=3
server=
as_clerk=
audit_cost=
db_port=${KOVENTA_FBSERVER_PORT:-}
while [ $# -gt 0 ]; do
  case "$1" in
    --server) server=1; shift ;;
    --as-clerk) as_clerk=1; shift ;;
    --audit-cost) audit_cost=1; shift ;;
    --db-port) db_port=$2; shift 2 ;;
    --stations) counts=$2; shift 2 ;;
    --applications) applications=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$as_clerk" ] && [ -z "$server" ] && { echo "--as-clerk needs --server" >&2; exit 2; }

db=$(scripts/bench.sh --print-data-set)
cmake --build "$build_dir" -j"${KOVENTA_JOBS:-2}" --target koventa-stations --target koventa >/dev/null
work=$(mktemp -d "$(dirname "$db")/stations-XXXXXX")
state="$work/server"
cleanup() {
  [ -n "$server" ] && tests/support/fbserver.sh stop "$state" || true
  rm -rf "$work"
}
trap cleanup EXIT
# The engine's root of its own, as scripts/bench.sh keeps it, beside other programs' roots.
export XDG_CACHE_HOME="$(realpath -m "$build_dir/bench-cache")"

if [ -n "$server" ]; then
  tests/support/fbserver.sh start "$state" $db_port
  copy="$state/data/stations.fdb"
  database="$(cat "$state/address"):$copy"
  export KOVENTA_STATIONS_PASSWORD KOVENTA_STATIONS_CHECK_USER KOVENTA_STATIONS_CHECK_PASSWORD
  sysdba_password=$(cat "$state/password")
  KOVENTA_STATIONS_PASSWORD=$sysdba_password
  # The checks and the record's switch are SYSDBA's, whoever the clerks are.
  KOVENTA_STATIONS_CHECK_USER=SYSDBA
  KOVENTA_STATIONS_CHECK_PASSWORD=$sysdba_password
else
  copy="$work/stations.fdb"
  database="$copy"
fi

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) processors; $(uptime)"
where=embedded
[ -n "$server" ] && where="server on $(cat "$state/address")"
[ -n "$as_clerk" ] && where="$where, as a level-2 clerk with his own login"
echo "data set: $db; $where; $applications applications a clerk"
results="$work/results"
clerk_password=bench-clerk-$$
# A fresh copy, and on --as-clerk its level-2 clerk with a server login of his own (each
# copy its own prefix: a prefix belongs to one database).
prepare_copy() {
  cp "$db" "$copy"
  sync "$copy"
  stations_login=()
  [ -n "$as_clerk" ] || return 0
  # Counted in a file: each run is measured in a subshell of its own.
  local run=$(($(cat "$work/runs" 2>/dev/null || echo 0) + 1))
  echo "$run" > "$work/runs"
  local prefix="BENCH${run}_"
  printf "insert into PASSW (NAME, SHORTUNAME, ACCESSLEVEL) values ('Служител', 'CLERK', 2);\ncommit;\n" \
    | ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" isql-fb -q -ch UTF8 "$database" >/dev/null
  printf 'CLERK %s\n' "$clerk_password" > "$work/logins"
  KOVENTA_DB_USER=SYSDBA KOVENTA_DB_PASSWORD="$sysdba_password" \
    "$build_dir/bin/koventa" --server-logins "$database" --passwords-file "$work/logins" --login-prefix "$prefix" >/dev/null
  stations_login=(--login CLERK --login-prefix "$prefix" --level 2)
}
measure() { # measure N [OPTION...]: prints the documents a second of one run
  local n=$1; shift
  prepare_copy
  local password=${KOVENTA_STATIONS_PASSWORD:-}
  [ -n "$as_clerk" ] && password=$clerk_password
  KOVENTA_STATIONS_PASSWORD=$password \
    "$build_dir/bin/koventa-stations" --database "$database" --stations "$n" --applications "$applications" \
      --output "$work/out" "${stations_login[@]}" "$@" > "$work/last.txt"
  grep -q "^checks: all passed" "$work/last.txt" || { cat "$work/last.txt" >&2; exit 1; }
  rm -rf "$work/out"
  sed -n 's/.*documents issued per second: \([0-9.]*\).*/\1/p' "$work/last.txt"
}
for round in $(seq "$rounds"); do
  for n in $counts; do
    # With and without the record in turns, each first every other round.
    if [ -n "$audit_cost" ] && [ $((round % 2)) = 0 ]; then
      off=$(measure "$n" --without-audit)
      echo "round $round, $n clerks without the record of changes: $off documents/s"
      echo "$n $off" >> "$results.off"
    fi
    line=$(measure "$n")
    echo "round $round, $n clerks: $line documents/s ($(sed -n 's/^wall time: \([0-9.]* s\).*/\1/p' "$work/last.txt"))"
    echo "$n $line" >> "$results"
    if [ -n "$audit_cost" ] && [ $((round % 2)) = 1 ]; then
      off=$(measure "$n" --without-audit)
      echo "round $round, $n clerks without the record of changes: $off documents/s"
      echo "$n $off" >> "$results.off"
    fi
  done
done
echo "$(uptime)"
python3 - "$results" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    n, rate = line.split()
    runs.setdefault(int(n), []).append(float(rate))
one = statistics.median(runs[min(runs)])
for n in sorted(runs):
    m = statistics.median(runs[n])
    print(f"{n} clerks: median {m:.1f} documents/s ({min(runs[n]):.1f}-{max(runs[n]):.1f}), {m / one:.2f} x one clerk")
PY
if [ -n "$audit_cost" ]; then
  python3 - "$results" "$results.off" <<'PY'
import statistics, sys
def read(name):
    runs = {}
    for line in open(name):
        n, rate = line.split()
        runs.setdefault(int(n), []).append(float(rate))
    return runs
on, off = read(sys.argv[1]), read(sys.argv[2])
for n in sorted(on):
    a, b = statistics.median(on[n]), statistics.median(off[n])
    print(f"{n} clerks: with the record of changes {a:.1f} documents/s, without {b:.1f}: "
          f"{(b / a - 1) * 100:.1f} % longer a document with it")
PY
fi
