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

# The receive path under libFuzzer for a bounded time; new inputs go to a scratch folder.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$jobs" --target pomelo_stream_fuzz
scratch=$(mktemp -d)
build/fuzz/fuzz/pomelo_stream_fuzz -max_total_time=30 -print_final_stats=1 "$scratch" fuzz/corpus/pomelo_stream
rm -rf "$scratch"
