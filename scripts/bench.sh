#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs every benchmark, then prints
# one table of the ratios they measured: each benchmark's own output goes to build/release/bench/
# NAME.log and its closing "ratio | ..." lines into the table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
# The codec benchmark times the framework's own codec from bench/node_modules.
if [ ! -d bench/node_modules/pomelo-protocol ]; then
  (cd bench && npm ci --no-audit --no-fund --loglevel=error)
fi

# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the build jobs (a shared machine); else all cores.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$jobs"

benches=(pomelo_codec_bench event_bus_bench table_load_bench table_lookup_bench ui_frame_bench
  merge_board_bench)
table=$(mktemp)
trap 'rm -f "$table"' EXIT
status=0
for bench in "${benches[@]}"; do
  log="build/release/bench/$bench.log"
  echo "[bench] $bench"
  if ! "build/release/bench/$bench" >"$log" 2>&1; then
    echo "[bench] $bench failed; see $log" >&2
    status=1
  fi
  grep '^ratio |' "$log" | sed "s/^ratio |/$bench |/" >>"$table" || true
done

echo
{
  echo "benchmark | what | ratio | goal | result"
  cat "$table"
} | column -t -s '|' -o '|'
exit "$status"
