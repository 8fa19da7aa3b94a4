#!/usr/bin/env bash
# Builds the client, starts the local game server, runs the client headless against it (guest
# login, the player scene, spins until an attack and a raid were played, a few buildings built
# with the coins won; the log is the session's transcript) and stops the server again, then
# checks the analytics file the run wrote. Exits with the client's code (1 when a scripted part
# did not play to its end, or when the check fails). TOLVARO_PRESET picks the build (dev unless
# set; test.sh plays the release build's session once).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

preset=${TOLVARO_PRESET:-dev}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)" --target tolvaro tolvaro_content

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
"build/$preset/tolvaro" --devserver-state "$state" \
  --exit-after-seconds "${TOLVARO_RUN_SECONDS:-600}" "$@" || code=$?
echo "client exited with code $code"
# The run's analytics: the funnel in order and no secret on any line.
node scripts/check-analytics.js "$TOLVARO_DATA_DIR" || code=1

# Then a player who has just been created, on a fresh install of its own: the server forgets
# the first run's queued replies and logs, the login makes a new player of it
# (player/fixtures/newbie-login.json), and the player is led through the island's guides to the
# first spin. The server must have heard each island guide once, and the funnel must hold too.
newbie_data=$root/build/run-data-$preset-newbie
rm -rf "$newbie_data"
mkdir -p "$newbie_data"
curl -sf -X POST "http://127.0.0.1:$control/reset" >/dev/null
node scripts/newbie-login.js "build/$preset/content" |
  curl -sf -X POST -H 'Content-Type: application/json' --data @- \
    "http://127.0.0.1:$control/reply" >/dev/null
newbie=0
TOLVARO_DATA_DIR=$newbie_data "build/$preset/tolvaro" --devserver-state "$state" \
  --exit-after-seconds "${TOLVARO_NEWBIE_SECONDS:-180}" --session newbie || newbie=$?
echo "the new player's client exited with code $newbie"
node scripts/check-newbie-guides.js "$control" || newbie=1
node scripts/check-analytics.js "$newbie_data" || newbie=1
[ "$newbie" -eq 0 ] || code=1
exit "$code"
