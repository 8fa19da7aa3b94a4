#!/usr/bin/env bash
# Installs what is missing, builds the release preset (with the content its scene benchmark
# serves), plays the client against the local server with its frame report, runs every
# benchmark, then prints one table of the ratios they measured: each benchmark's own output goes
# to build/release/bench/NAME.log and its closing "ratio | ..." lines into the table. Exits 1
# when a benchmark fails or a row could not be measured.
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
mkdir -p build/release/bench

# The running client's own frame report, for the scene benchmark to set beside its figures:
# a fresh install playing the scripted session for TOLVARO_BENCH_CLIENT_SECONDS.
client_report=build/release/bench/client_frames.log
state=$root/build/bench-devserver-release
data=$root/build/bench-data-release
scripts/devserver-start.sh "$state" --content build/release/content
trap 'scripts/devserver-stop.sh "$state" >/dev/null 2>&1 || true' EXIT
rm -rf "$data"
mkdir -p "$data"
echo "[bench] the client's frame report"
# The session is cut short, so the client's exit code says nothing here; its report does.
TOLVARO_DATA_DIR=$data TOLVARO_LOG_LEVEL=error build/release/tolvaro --devserver-state "$state" \
  --exit-after-seconds "${TOLVARO_BENCH_CLIENT_SECONDS:-45}" --frame-report \
  >"$client_report" 2>&1 || true
scripts/devserver-stop.sh "$state" >/dev/null 2>&1 || true
grep '^frame cost' "$client_report" || echo "[bench] the client printed no frame report" >&2
export TOLVARO_CLIENT_FRAME_REPORT=$root/$client_report

benches=(pomelo_codec_bench event_bus_bench table_load_bench table_lookup_bench ui_frame_bench
  merge_board_bench)
table=$(mktemp)
trap 'rm -f "$table"; scripts/devserver-stop.sh "$state" >/dev/null 2>&1 || true' EXIT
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
if grep -q 'not measured' "$table"; then
  echo "[bench] some rows could not be measured; see the logs in build/release/bench/" >&2
  status=1
fi
exit "$status"
