#!/usr/bin/env bash
# Starts the local game and content server in the background and waits until it answers.
#   scripts/devserver-start.sh STATE_DIR [--ports auto|BASE] [--content DIR]
# With "auto" (the default) the server picks free ports itself, so several people and builds
# can run one each; with BASE it uses BASE..BASE+7 (gate, connector, control, content, then the
# master and RPC ports). --content names the folder the build published for the content server
# (build/<preset>/content); without it only devserver/content is served. Writes STATE_DIR/devserver.json with the pid and ports,
# STATE_DIR/devserver.pid, and the server's log to STATE_DIR/devserver.log.
set -euo pipefail

usage() {
  echo "usage: $0 STATE_DIR [--ports auto|BASE] [--content DIR]" >&2
  exit 2
}

[ $# -ge 1 ] || usage
state=$1
shift
ports=auto
content_dir=
while [ $# -gt 0 ]; do
  case $1 in
    --ports) [ $# -ge 2 ] || usage; ports=$2; shift 2 ;;
    --ports=*) ports=${1#--ports=}; shift ;;
    --content) [ $# -ge 2 ] || usage; content_dir=$(cd "$2" && pwd); shift 2 ;;
    *) usage ;;
  esac
done
if [ "$ports" != auto ] && ! [[ $ports =~ ^[0-9]+$ ]]; then
  usage
fi

root=$(cd "$(dirname "$0")/.." && pwd)
devserver=$root/devserver
mkdir -p "$state"
state=$(cd "$state" && pwd)
log=$state/devserver.log
ready=$state/run/ready.json
timeout_s=${TOLVARO_DEVSERVER_START_TIMEOUT:-20}

# Servers started side by side (the test shards) install the packages once, one after another.
(
  flock 9
  if [ ! -d "$devserver/node_modules/pomelo" ]; then
    (cd "$devserver" && npm ci --no-audit --no-fund --loglevel=error)
  fi
) 9>"$devserver/.install.lock"

# A server left behind by an earlier run in this folder goes first.
"$root/scripts/devserver-stop.sh" "$state" >/dev/null

running() {
  [ -r "/proc/$1/stat" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat")" != Z ]
}

port_answers() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Prints "pid gatePort connectorPort controlPort contentPort" from the server's ready file.
ready_ports() {
  node -e '
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    console.log([r.pid, r.gatePort, r.connectorPort, r.controlPort, r.contentPort].join(" "));
  ' "$ready"
}

write_state() {
  node -e '
    const fs = require("fs");
    const [file, pid, gate, connector, control, content] = process.argv.slice(1);
    const state = { pid: +pid, gatePort: +gate, connectorPort: +connector, controlPort: +control,
                    contentPort: +content };
    fs.writeFileSync(file + ".tmp", JSON.stringify(state, null, 2) + "\n");
    fs.renameSync(file + ".tmp", file);
  ' "$state/devserver.json" "$@"
}

: >"$log"
attempts=1
[ "$ports" = auto ] && attempts=3
for attempt in $(seq "$attempts"); do
  rm -f "$state/devserver.json" "$ready"
  echo "[devserver-start] attempt $attempt, ports $ports, $(date -u +%FT%TZ)" >>"$log"
  # Its own session, so a terminal's Ctrl-C or a test runner's process group does not reach it;
  # devserver-stop.sh ends it by pid. It keeps no descriptor of its starter beyond the three
  # standard ones: a lock the starter holds (flock around a build) must end with the starter,
  # not with a server left running.
  (
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] && eval "exec $fd>&-"
    done
    TOLVARO_DEVSERVER_RUN_DIR=$state/run TOLVARO_DEVSERVER_PORTS=$ports \
      TOLVARO_DEVSERVER_CONTENT_DIR=$content_dir \
      exec setsid node "$devserver/app.js" >>"$log" 2>&1 </dev/null
  ) &
  pid=$!
  echo "$pid" >"$state/devserver.pid"

  deadline=$((SECONDS + timeout_s))
  while running "$pid" && [ $SECONDS -lt $deadline ]; do
    if [ -f "$ready" ]; then
      read -r ready_pid gate connector control content < <(ready_ports)
      if [ "$ready_pid" = "$pid" ] && port_answers "$gate" && port_answers "$connector" &&
        port_answers "$control" && port_answers "$content"; then
        write_state "$pid" "$gate" "$connector" "$control" "$content"
        echo "[devserver-start] pid $pid: gate $gate, connector $connector, control $control, content $content"
        exit 0
      fi
    fi
    sleep 0.1
  done

  if running "$pid"; then
    echo "[devserver-start] not ready after ${timeout_s} s" >>"$log"
  fi
  "$root/scripts/devserver-stop.sh" "$state" >/dev/null
  # Ports picked as free can be taken by someone else before the server binds them: try again.
  if [ "$attempt" -lt "$attempts" ] && tail -n 50 "$log" | grep -q 'EADDRINUSE'; then
    continue
  fi
  break
done

echo "[devserver-start] the server did not start; its log ($log):" >&2
cat "$log" >&2
exit 1
