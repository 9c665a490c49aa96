#!/usr/bin/env bash
# Load run of the public web register: a generated data set served by a private Firebird
# server on loopback, koventa-web in front of it, and koventa-web-load with 50 clients
# sending searches drawn from the published documents (few of them repeat).
#   scripts/bench-web.sh [--size demo|full] [--port N] [--db-port N] [koventa-web-load options]
# --port is the service's port and --db-port the private Firebird server's (free ones when not
# given; also KOVENTA_WEB_PORT and KOVENTA_FBSERVER_PORT). KOVENTA_WEB_OPTIONS adds options of
# the service, e.g. "--cache-seconds 0" to measure every search reaching the database.
# The data set is made once per size (build/bench-data/web-SIZE-vSCHEMA.fdb). Run it on an
# otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KOVENTA_BUILD_DIR:-build}
size=demo
web_port=${KOVENTA_WEB_PORT:-0}
db_port=${KOVENTA_FBSERVER_PORT:-}
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --port) web_port=$2; shift 2 ;;
    --db-port) db_port=$2; shift 2 ;;
    *) break ;;
  esac
done
data_dir="$build_dir/bench-data"
# A data set is made again for a new schema: an older one would be read through old views.
schema_version=$(sed -n 's/.*kSchemaVersion = \([0-9]*\);.*/\1/p' core/db/schema_version.h)
db="$data_dir/web-$size-v$schema_version.fdb"
state="$(realpath -m "$build_dir/bench-web-server")"

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVENTA_BENCHMARKS=ON
else
  cmake -S . -B "$build_dir" -DKOVENTA_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build_dir" -j2 --target koventa-datagen koventa-web koventa-web-load

if [ ! -f "$db" ]; then
  mkdir -p "$data_dir"
  rm -f "$db.part"
  KOVENTA_ADMIN_PASSWORD=bench "$build_dir/bin/koventa-datagen" --database "$db.part" --size "$size" \
    --seed 1 --until 2025-06-30
  mv "$db.part" "$db"
fi

web_pid=
cleanup() {
  [ -n "$web_pid" ] && kill "$web_pid" 2>/dev/null || true
  tests/support/fbserver.sh stop "$state" || true
}
trap cleanup EXIT

tests/support/fbserver.sh start "$state" $db_port
address=$(cat "$state/address")
cp "$db" "$state/data/web.fdb"
database="$address:$(realpath "$state/data/web.fdb")"
web_password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
# The bench's own web user and the switch on; the SYSDBA password is read from the server's state.
ISC_PASSWORD=$(cat "$state/password") isql-fb -q -user SYSDBA "$database" <<SQL
create or alter user KV_WEB_BENCH password '$web_password' using plugin Srp;
grant KV_WEB_READER to KV_WEB_BENCH;
update PROPS set HASWEB = 1 where ID = 0;
commit;
SQL
(umask 077; echo "$web_password" > "$state/web.password")

log="$state/web.log"
"$build_dir/bin/koventa-web" --database "$database" --user KV_WEB_BENCH --password-file "$state/web.password" \
  --port "$web_port" --requests-per-minute 0 ${KOVENTA_WEB_OPTIONS:-} >"$log" 2>&1 &
web_pid=$!
for _ in $(seq 100); do
  grep -q 'listening on' "$log" && break
  sleep 0.1
done
port=$(sed -n 's/.*listening on [0-9.]*:\([0-9]*\).*/\1/p' "$log")
[ -n "$port" ] || { cat "$log" >&2; exit 1; }

# It listens at once and answers from memory once it has read the register.
for _ in $(seq 1200); do
  grep -q 'published register read' "$log" && break
  kill -0 "$web_pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
grep -q 'published register read' "$log" || { cat "$log" >&2; exit 1; }

echo "data set: $size ($db)"
echo "processor: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores; $(uptime)"
grep 'published register read' "$log"
echo "service resident memory with the register read: $(( $(ps -o rss= -p "$web_pid") / 1024 )) MB"
isql-fb -q -user KV_WEB_BENCH -password "$web_password" -role KV_WEB_READER "$database" <<'SQL'
select count(*) as published_documents from KV_WEB_DOCS;
SQL
status=0
"$build_dir/bin/koventa-web-load" --url "http://127.0.0.1:$port" --clients 50 "$@" || status=$?
echo "service resident memory after the run: $(( $(ps -o rss= -p "$web_pid") / 1024 )) MB; $(uptime)"
exit $status
