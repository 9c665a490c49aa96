#!/usr/bin/env bash
# Installs what is missing, builds, creates the local database when there is none
# and starts Koventa on it.
#   scripts/run.sh --demo   a newly created local database is filled with the
#                           demonstration data set (a few thousand rows per register)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/bin/koventa --local-start "$@"
