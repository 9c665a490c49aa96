#!/usr/bin/env bash
# Benchmarks of the registers, searches, reports, procedures and the start on a large
# municipality's data. Makes the full-size and the demonstration data sets once (in
# build/bench-data/, or KOVENTA_BENCH_DATA; made again only when missing or of an older
# schema) and runs koventa-bench on copies of them, so a data set never changes. Embedded,
# the measured section of docs/performance.md is rewritten with the results; on a private
# Firebird server on loopback (--server) they are printed.
#   scripts/bench.sh [--server] [--db-port N] [benchmark options, e.g. --benchmark_filter=objects]
#   scripts/bench.sh --print-data-set    makes the data sets when missing, prints the full one's path
# The programs it starts show their windows on a private X server of their own (keys are
# typed into them), never on the desktop. Run it on a machine that is otherwise idle: the
# numbers are only as quiet as it.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KOVENTA_BUILD_DIR:-build}
seed=${KOVENTA_BENCH_SEED:-1}
# A fixed last day keeps the data set the same from run to run.
until_day=${KOVENTA_BENCH_UNTIL:-2025-06-30}
data_dir=${KOVENTA_BENCH_DATA:-$build_dir/bench-data}
server=
db_port=${KOVENTA_FBSERVER_PORT:-}
print_data_set=
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --server) server=1; shift ;;
    --db-port) db_port=$2; shift 2 ;;
    --print-data-set) print_data_set=1; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
# A data set is made again for a new schema: an older one would be measured through old views.
schema_version=$(sed -n 's/.*kSchemaVersion = \([0-9]*\);.*/\1/p' core/db/schema_version.h)
full="$data_dir/full-seed$seed-$until_day-v$schema_version.fdb"
demo="$data_dir/demo-seed$seed-$until_day-v$schema_version.fdb"

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVENTA_BENCHMARKS=ON >&2
else
  cmake -S . -B "$build_dir" -DKOVENTA_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build_dir" -j"${KOVENTA_JOBS:-2}" --target koventa koventa-datagen koventa-bench >&2

make_data_set() { # SIZE FILE
  [ -f "$2" ] && return
  mkdir -p "$data_dir"
  rm -f "$2.part"
  KOVENTA_ADMIN_PASSWORD=bench "$build_dir/bin/koventa-datagen" --database "$2.part" --size "$1" \
    --seed "$seed" --until "$until_day" >&2
  mv "$2.part" "$2"
}
make_data_set full "$full"
make_data_set demo "$demo"
if [ -n "$print_data_set" ]; then
  realpath "$full"
  exit 0
fi

# The copies of a run, and the engine's root of the programs it starts (their page cache's
# size among its settings), apart from other programs of the same user on the machine.
work=$(mktemp -d "$(realpath "$data_dir")/run-XXXXXX")
export XDG_CACHE_HOME="$(realpath -m "$build_dir/bench-cache")"
state="$work/server"
cleanup() {
  [ -n "$server" ] && tests/support/fbserver.sh stop "$state" || true
  rm -rf "$work"
}
trap cleanup EXIT

bench=("$(realpath "$build_dir/bin/koventa-bench")" --copies "$work")
if [ -n "$server" ]; then
  tests/support/fbserver.sh start "$state" $db_port
  address=$(cat "$state/address")
  export KOVENTA_BENCH_PASSWORD
  KOVENTA_BENCH_PASSWORD=$(cat "$state/password")
  bench+=(--database "$address:$(realpath "$full")" --demo-database "$address:$(realpath "$demo")")
else
  bench+=(--database "$full" --demo-database "$demo" --report docs/performance.md)
fi
# The data set's administrator, as koventa-datagen made it above: the memory benchmark logs in.
export KOVENTA_BENCH_ADMIN_PASSWORD=bench KOVENTA_BENCH_PRIVATE_DISPLAY=1
# Autorepeat off (-r): a key held while the machine is busy must not type itself twice.
xvfb-run -a -s "-screen 0 1280x1024x24 -r" "${bench[@]}" "${args[@]}"
