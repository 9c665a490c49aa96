#!/usr/bin/env bash
# Configures (once) and builds the project in ./build.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KOVENTA_BUILD_DIR:-build}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${KOVENTA_BUILD_TYPE:-RelWithDebInfo} "$@"
fi
# KOVENTA_JOBS limits the parallel compilers on a machine shared with other builds.
cmake --build "$build_dir" -j"${KOVENTA_JOBS:-$(nproc)}"
