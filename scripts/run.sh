#!/usr/bin/env bash
# Installs what is missing, builds, creates the local database when there is none
# and starts Koventa on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/bin/koventa --local-start "$@"
