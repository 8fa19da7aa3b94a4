#!/usr/bin/env bash
# Builds the client, starts the local game server, runs the client headless against it (guest
# login, the player scene, spins until an attack and a raid were played, a few buildings built
# with the coins won; the log is the session's transcript), then a new player's and a returning
# player's short runs, and stops the server again, checking the analytics file each run wrote.
# Ends on the verdict (scripts/verdict.js): each run's parts, the checks, the error lines no part
# asks for, the wall time, PASS or FAIL. Exits 1 when a scripted part of any run did not play to
# its end, when a check fails or when a client logged an unexplained error line. TOLVARO_PRESET
# picks the build (dev unless set; test.sh plays the release build's session once);
# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the build jobs (else all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
began=$SECONDS

preset=${TOLVARO_PRESET:-dev}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
  --target tolvaro tolvaro_content

# Each client writes its report here; run.sh adds a line a check to checks.tsv.
reports=$root/build/run-reports-$preset
rm -rf "$reports"
mkdir -p "$reports"
checked() {
  printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$reports/checks.tsv"
  return "$3"
}

state=$root/build/run-devserver-$preset
scripts/devserver-start.sh "$state" --content "build/$preset/content"
# Stopped by its own pid (the stop script reads it from the state folder), whatever happens.
trap 'scripts/devserver-stop.sh "$state" >/dev/null 2>&1 || true' EXIT

# The login finds six pending rewards (among them the bind reward and a friend's joining),
# whose popups the scripted player collects one after another, and today's daily bonus
# unclaimed (for the login's checks and then the side menu);
# the first spins of the session pay an attack and a raid, so the scripted player plays both,
# and the next two land the collect event's symbols, filling its bar past its first section,
# whose reward the player collects;
# the raid digs up a card chest that completes a set, whose reward the player collects; the
# server answers the builds that follow with its totals. The login's island messages hold news
# (a raid and a friend who joined); while the player visits a friend's island, other players
# attack it and raid it (the raid sent twice), pushed right after the visit's reply. In the
# album the player sends a spare card to a friend (its answer queued after the gifts screen's
# send), buys off a chest's wait and trades spare cards for a chest whose card chest opens
# (devserver/'s fixtures answer). The login's join names the multi-tier pack, which the login
# checks open: the player buys its first tier and claims the free one after it.
# The tournament's part spins twice more: the first spin places the player in the standings,
# the second brings the points of the first section, whose reward the player claims.
control=$(node -e 'console.log(require(process.argv[1]).controlPort)' "$state/devserver.json")
# The session's fixtures (player/fixtures/) queue their replies in this order.
for replies in rewards claims daily spins raid builds news cardsend tiers tournament viking; do
  curl -sf -X POST -H 'Content-Type: application/json' \
    --data @"player/fixtures/$replies.json" "http://127.0.0.1:$control/reply" >/dev/null
done
curl -sf -X POST -H 'Content-Type: application/json' \
  --data @player/fixtures/pushes.json "http://127.0.0.1:$control/pushafter" >/dev/null

# Each run starts as a fresh install in its own folder; a data folder the caller chose is
# used as it is and never wiped.
if [ -z "${TOLVARO_DATA_DIR:-}" ]; then
  export TOLVARO_DATA_DIR=$root/build/run-data-$preset
  rm -rf "$TOLVARO_DATA_DIR"
fi
mkdir -p "$TOLVARO_DATA_DIR"
# The client cuts its log to errors once the login scene starts; the transcript keeps the rest.
export TOLVARO_LOG_LEVEL=${TOLVARO_LOG_LEVEL:-info}
code=0
echo "$TOLVARO_DATA_DIR" >"$reports/main.datadir"
# A data folder played before holds those runs' analytics too: the checks read this run's lines.
analytics_from=0
if [ -f "$TOLVARO_DATA_DIR/analytics.jsonl" ]; then
  analytics_from=$(wc -l <"$TOLVARO_DATA_DIR/analytics.jsonl")
fi
echo "$analytics_from" >"$reports/main.analytics-from"
"build/$preset/tolvaro" --devserver-state "$state" --report "$reports/main.json" \
  --exit-after-seconds "${TOLVARO_RUN_SECONDS:-600}" "$@" || code=$?
echo "client exited with code $code"
# The run's analytics: the funnel in order and no secret on any line.
rc=0
node scripts/check-analytics.js "$TOLVARO_DATA_DIR" --from "$analytics_from" || rc=$?
checked main "the analytics check" "$rc" || code=1

# Then two short runs, each on a fresh install of its own in build/ whatever TOLVARO_DATA_DIR
# says (`short_run RUN SECONDS GUIDES ANALYTICS_FLAGS REPLIES...`): the server forgets the runs before (queued replies and logs),
# the run's login is queued (player/fixtures/RUN-login.json laid over the server's login
# fixture), then the run's own replies (player/fixtures/REPLIES.json), and the client plays
# `--session RUN`. The server must have heard each of GUIDES once
# (scripts/check-guides-heard.js), and the run's analytics must hold too.
short_run() {
  local run=$1 seconds=$2 guides=$3 analytics=$4
  shift 4
  local data=$root/build/run-data-$preset-$run
  rm -rf "$data"
  mkdir -p "$data"
  curl -sf -X POST "http://127.0.0.1:$control/reset" >/dev/null || return 1
  node scripts/login-reply.js "player/fixtures/$run-login.json" "build/$preset/content" |
    curl -sf -X POST -H 'Content-Type: application/json' --data @- \
      "http://127.0.0.1:$control/reply" >/dev/null || return 1
  for replies in "$@"; do
    curl -sf -X POST -H 'Content-Type: application/json' \
      --data @"player/fixtures/$replies.json" "http://127.0.0.1:$control/reply" >/dev/null ||
      return 1
  done
  local rc=0
  echo "$data" >"$reports/$run.datadir"
  TOLVARO_DATA_DIR=$data "build/$preset/tolvaro" --devserver-state "$state" \
    --report "$reports/$run.json" --exit-after-seconds "$seconds" --session "$run" || rc=$?
  echo "the $run client exited with code $rc"
  local check=0
  # shellcheck disable=SC2086 # the guide keys are words
  node scripts/check-guides-heard.js "$control" $guides || check=$?
  checked "$run" "the guides heard" "$check" || rc=1
  check=0
  # shellcheck disable=SC2086 # no flag or one
  node scripts/check-analytics.js "$data" $analytics || check=$?
  checked "$run" "the analytics check" "$check" || rc=1
  return "$rc"
}

# A player who has just been created is led through the island's guides to the first spin.
short_run newbie "${TOLVARO_NEWBIE_SECONDS:-180}" \
  "guide_IslandShop guide_FirstBuilding guide_Star guide_AvatarAndName" "" || code=1
# A player back at the pets' island (past the newbie funnel) meets the pets' guide, spends a
# wild card from the HUD (the server grants the card the player picks), builds the island's
# last building and meets the bet guide on the next island.
short_run returning "${TOLVARO_RETURNING_SECONDS:-180}" \
  "guide_PetUnlockPop guide_PetClickEntrance guide_PetClickEgg guide_PetClickFood
   guide_PetShowTip guide_PetClickExp guide_PetShowLevelUp guide_PetClickInfo guide_ChangeBet" \
  --past-funnel returning-wildcard returning-build || code=1
node scripts/verdict.js "$reports" $((SECONDS - began)) || code=1
exit "$code"
