#!/usr/bin/env bash
# Installs what is missing, builds the client and runs its main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

cmake --preset dev >/dev/null
cmake --build --preset dev --parallel "$(nproc)" --target tolvaro

export TOLVARO_DATA_DIR=${TOLVARO_DATA_DIR:-$root/build/run-data}
mkdir -p "$TOLVARO_DATA_DIR"
exec build/dev/tolvaro --exit-after-seconds "${TOLVARO_RUN_SECONDS:-2}" "$@"
