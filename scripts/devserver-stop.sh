#!/usr/bin/env bash
# Stops the local game server started by devserver-start.sh with the same STATE_DIR: SIGTERM to
# its own process id (the master passes it on to its server processes), SIGKILL after a bound,
# then any server process of it still alive. Never touches other node processes.
#   scripts/devserver-stop.sh STATE_DIR
set -euo pipefail

[ $# -eq 1 ] || {
  echo "usage: $0 STATE_DIR" >&2
  exit 2
}
state=$1
pidfile=$state/devserver.pid
children=$state/run/children.json
grace_s=${TOLVARO_DEVSERVER_STOP_TIMEOUT:-6}

running() {
  [ -r "/proc/$1/stat" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat")" != Z ]
}

# Only a node process running this checkout's devserver is ours to end: a pid in a stale file
# may belong to someone else by now.
ours() {
  running "$1" && tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | grep -q 'devserver/app\.js'
}

if [ -f "$pidfile" ]; then
  pid=$(cat "$pidfile")
  if [[ $pid =~ ^[0-9]+$ ]] && ours "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    deadline=$((SECONDS + grace_s))
    while running "$pid" && [ $SECONDS -lt $deadline ]; do
      sleep 0.1
    done
    if running "$pid"; then
      echo "[devserver-stop] pid $pid ignored SIGTERM; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
    echo "[devserver-stop] stopped pid $pid"
  fi
fi

if [ -f "$children" ]; then
  for child in $(node -e '
      try {
        for (const c of JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"))) console.log(c.pid);
      } catch (e) {}
    ' "$children"); do
    if [[ $child =~ ^[0-9]+$ ]] && ours "$child"; then
      echo "[devserver-stop] server process $child outlived the master; killing it" >&2
      kill -KILL "$child" 2>/dev/null || true
    fi
  done
fi

rm -f "$pidfile" "$state/devserver.json"
