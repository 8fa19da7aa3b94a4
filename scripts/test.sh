#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the dev build (unit and integration
# tests, then the unit tests once more as one shuffled process, which catches a test that leaves
# state behind for another), the unit tests again under the address and undefined-behaviour
# sanitizers (a few shuffled processes side by side, each taking its share of the tests: one
# process per test would spend most of its time loading the instrumented binary), the release
# build's scripted session against the local server, the same session through a server outage
# (scripts/check-recovery.sh), and a fuzz run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

# The tree follows its .clang-format; a drift fails before anything is built.
scripts/check-format.sh

# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the build jobs (a shared machine); else all cores.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset dev >/dev/null
cmake --build --preset dev --parallel "$jobs"
ctest --preset dev --parallel "$jobs"
build/dev/tests/tolvaro_tests --gtest_filter='-Integration*' --gtest_shuffle --gtest_brief=1

cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "$jobs" --target tolvaro_tests
shards=4
logs=$(mktemp -d)
pids=()
for ((shard = 0; shard < shards; shard++)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard build/asan/tests/tolvaro_tests \
    --gtest_filter='-Integration*' --gtest_shuffle --gtest_brief=1 >"$logs/$shard.log" 2>&1 &
  pids+=($!)
done
failed=0
for ((shard = 0; shard < shards; shard++)); do
  if ! wait "${pids[$shard]}"; then
    echo "sanitizer shard $shard of $shards failed:"
    cat "$logs/$shard.log"
    failed=1
  else
    tail -n 3 "$logs/$shard.log"
  fi
done
rm -rf "$logs"
[ "$failed" = 0 ]

# The release client plays the scripted session once and must exit 0 (run.sh exits with its
# code), so a crash at exit fails the run. Debug commands stay out of it.
TOLVARO_PRESET=release scripts/run.sh
scripts/check-no-gm-routes.sh build/release/tolvaro
# The same session comes back from a server that stops and starts again (two minutes; after the
# session, whose server is down by then).
TOLVARO_PRESET=release scripts/check-recovery.sh

# Every fuzz target (one per fuzz/*.cpp, as fuzz/CMakeLists.txt builds them) under libFuzzer for a
# bounded time, seeded with real files from fuzz/corpus/<name>; new inputs go to a scratch
# folder. The receive path runs longest, every reply class's parse shorter (the documents are
# small and the classes many). The preset builds only the targets and what they link.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$jobs"
for source in fuzz/*.cpp; do
  target=$(basename "$source" .cpp)
  corpus=fuzz/corpus/${target%_fuzz}
  if [ ! -d "$corpus" ]; then
    echo "$target has no seed corpus in $corpus"
    exit 1
  fi
  case $target in
    pomelo_stream_fuzz) seconds=30 ;;
    message_reply_fuzz) seconds=15 ;;
    *) seconds=20 ;;
  esac
  scratch=$(mktemp -d)
  "build/fuzz/fuzz/$target" -max_total_time=$seconds -print_final_stats=1 "$scratch" "$corpus"
  rm -rf "$scratch"
done
