#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd "${KOVENTA_BUILD_DIR:-build}"
# Widget tests draw offscreen; nothing needs a display.
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j2 "$@"
