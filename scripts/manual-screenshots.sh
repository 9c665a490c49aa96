#!/usr/bin/env bash
# Takes the screenshots of the user's manual (docs/manual/images) from the program itself,
# offscreen, on a demonstration database made for the purpose; run it after a change of the
# windows the manual shows, look at the pictures and commit them.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KOVENTA_BUILD_DIR:-build}
scripts/build.sh >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work
printf 'manual-shots-1\n' >"$work/password"
"$build_dir/bin/koventa-datagen" --database "$work/shots.fdb" --size demo --seed 7 --until 2026-12-15 \
  --ekatte none --admin-password-file "$work/password" >/dev/null
# A screen of a clerk's monitor, 1280 by 1024, in the offscreen platform.
QT_QPA_PLATFORM=offscreen "$build_dir/tools/manual/koventa-manual-shots" "$work/shots.fdb" docs/manual/images
