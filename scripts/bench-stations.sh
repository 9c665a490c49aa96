#!/usr/bin/env bash
# Several clerks at once: koventa-stations with 1, 2 and 4 clerks (or --stations "LIST"),
# embedded or on a private Firebird server on loopback (--server), each run on a fresh copy
# of the full data set, the counts taking turns round after round. Prints every run and,
# per count of clerks, the median documents issued a second and its ratio to one clerk's.
#   scripts/bench-stations.sh [--server] [--db-port N] [--stations "1 2 4"] [--applications N]
#                             [--rounds N]
# The data set is scripts/bench.sh's (made by it when missing). Run it on an otherwise idle
# machine: every commit waits for the disk, and so do the clerks.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KOVENTA_BUILD_DIR:-build}
counts="1 2 4"
applications=300
rounds=3
server=
db_port=${KOVENTA_FBSERVER_PORT:-}
while [ $# -gt 0 ]; do
  case "$1" in
    --server) server=1; shift ;;
    --db-port) db_port=$2; shift 2 ;;
    --stations) counts=$2; shift 2 ;;
    --applications) applications=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

db=$(scripts/bench.sh --print-data-set)
cmake --build "$build_dir" -j"${KOVENTA_JOBS:-2}" --target koventa-stations >/dev/null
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
  export KOVENTA_STATIONS_PASSWORD
  KOVENTA_STATIONS_PASSWORD=$(cat "$state/password")
else
  copy="$work/stations.fdb"
  database="$copy"
fi

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) processors; $(uptime)"
where=embedded
[ -n "$server" ] && where="server on $(cat "$state/address")"
echo "data set: $db; $where; $applications applications a clerk"
results="$work/results"
for round in $(seq "$rounds"); do
  for n in $counts; do
    cp "$db" "$copy"
    sync "$copy"
    line=$("$build_dir/bin/koventa-stations" --database "$database" --stations "$n" --applications "$applications" \
             --output "$work/out" | tee "$work/last.txt" | sed -n 's/.*documents issued per second: \([0-9.]*\).*/\1/p')
    grep -q "^checks: all passed" "$work/last.txt" || { cat "$work/last.txt" >&2; exit 1; }
    echo "round $round, $n clerks: $line documents/s ($(sed -n 's/^wall time: \([0-9.]* s\).*/\1/p' "$work/last.txt"))"
    echo "$n $line" >> "$results"
    rm -rf "$work/out"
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
