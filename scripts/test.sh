#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the dev build (unit and integration
# tests), then the unit tests again under the address and undefined-behaviour sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

jobs=$(nproc)
cmake --preset dev >/dev/null
cmake --build --preset dev --parallel "$jobs"
ctest --preset dev --parallel "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "$jobs" --target tolvaro_tests
ctest --preset asan --parallel "$jobs"
