#!/usr/bin/env bash
# Checks that a session comes back from a server that stops and starts again: the main run
# plays against the local server (fixed ports, so the server comes back where it was), the
# server stops 45 s in and starts again 16 s later. The client shows the lost connection's
# notice; the scripted player must tap its retry button until the relogin succeeds, and no part
# may give up meanwhile or in the 20 s after. Builds nothing: run scripts/run.sh (or build the
# tolvaro target) first. TOLVARO_PRESET picks the build (dev unless set);
# TOLVARO_RECOVERY_PORTS the server's first port (unless set, the first free one of a few).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=${TOLVARO_PRESET:-dev}

# The server comes back on the ports it had, so they are fixed: eight from a base below the
# range Linux hands out as free ports (32768 and up by default), where no server that picked
# its own (the integration shards', run.sh's) nor the client's end of a connection can take one
# while the server is down. A lock per base keeps two checks at once (two trees' test.sh) apart.
port_answers() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}
ports=
for base in ${TOLVARO_RECOVERY_PORTS:-31300 31310 31320 31330}; do
  exec 8>"${TMPDIR:-/tmp}/tolvaro-recovery-$base.lock"
  if flock -n 8; then
    busy=
    for ((port = base; port < base + 8; port++)); do
      port_answers "$port" && busy=$port
    done
    [ -z "$busy" ] && ports=$base && break
  fi
  exec 8>&-
done
if [ -z "$ports" ]; then
  echo "recovery check failed: no free ports from ${TOLVARO_RECOVERY_PORTS:-31300 31310 31320 31330}"
  exit 1
fi
state=$root/build/recovery-devserver-$preset
data=$root/build/recovery-data-$preset
log=$root/build/recovery-$preset.log
start_server() {
  scripts/devserver-start.sh "$state" --ports "$ports" --content "build/$preset/content" >/dev/null
}
start_server
trap 'scripts/devserver-stop.sh "$state" >/dev/null 2>&1 || true' EXIT
rm -rf "$data"
mkdir -p "$data"
TOLVARO_LOG_LEVEL=info TOLVARO_DATA_DIR=$data "build/$preset/tolvaro" --devserver-state "$state" \
  --exit-after-seconds 120 >"$log" 2>&1 &
client=$!
sleep 45
scripts/devserver-stop.sh "$state" >/dev/null
sleep 16
start_server
wait "$client" || true

# The log's seconds: when the connection was lost, when the relogin came back.
lost=$(awk '/Disconnected by server, need relogin/ { print $2; exit }' "$log")
back=$(awk '/reconnect: success/ { print $2; exit }' "$log")
taps=$(grep -c "taps the connection notice's button" "$log" || true)
if [ -z "$lost" ]; then
  echo "recovery check failed: the client never lost the connection ($log)"
  exit 1
fi
if [ -z "$back" ]; then
  echo "recovery check failed: lost at $lost s, never logged in again ($taps taps on the notice; $log)"
  exit 1
fi
gave_up=$(awk -v from="$lost" -v to="$back" \
  '/ gives up: / && $2 >= from && $2 <= to + 20 { print; n++ } END { exit n > 0 }' "$log") || {
  echo "recovery check failed: a part gave up around the outage:"
  echo "$gave_up"
  exit 1
}
echo "recovery: lost at $lost s, logged in again at $back s after $taps taps on the notice; no part gave up"
