#!/usr/bin/env bash
# Benchmarks of the registers and the counters on a large municipality's data.
# Makes the full-size data set once (kept in build/bench-data/, made again only
# when it is missing) and runs koventa-bench on it; the measured section of
# docs/performance.md is rewritten with the results.
#   scripts/bench.sh [benchmark options, e.g. --benchmark_filter=objects]
# Run it on a machine that is otherwise idle: the numbers are only as quiet as it.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KOVENTA_BUILD_DIR:-build}
seed=${KOVENTA_BENCH_SEED:-1}
# A fixed last day keeps the data set the same from run to run.
until_day=${KOVENTA_BENCH_UNTIL:-2025-06-30}
data_dir="$build_dir/bench-data"
# A data set is made again for a new schema: an older one would be measured through old views.
schema_version=$(sed -n 's/.*kSchemaVersion = \([0-9]*\);.*/\1/p' core/db/schema_version.h)
db="$data_dir/full-seed$seed-$until_day-v$schema_version.fdb"

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVENTA_BENCHMARKS=ON
else
  cmake -S . -B "$build_dir" -DKOVENTA_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build_dir" -j2 --target koventa koventa-datagen koventa-bench

if [ ! -f "$db" ]; then
  mkdir -p "$data_dir"
  rm -f "$db.part"
  KOVENTA_ADMIN_PASSWORD=bench "$build_dir/bin/koventa-datagen" --database "$db.part" --size full \
    --seed "$seed" --until "$until_day"
  mv "$db.part" "$db"
fi

# The start is timed to the login window on a screen: without one, a private X server.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build_dir/bin/koventa-bench" --database "$db" \
    --report docs/performance.md "$@"
fi
exec "$build_dir/bin/koventa-bench" --database "$db" --report docs/performance.md "$@"
