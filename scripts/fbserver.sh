#!/usr/bin/env bash
# Starts and stops a private Firebird 3 SuperServer on 127.0.0.1:3050 (or
# KESTROVA_TEST_SERVER_PORT) for the test suite.
#
#   scripts/fbserver.sh start <dir>   build an instance in <dir> and start it (exit 3: port taken)
#   scripts/fbserver.sh stop <dir>    stop the instance started from <dir>
#
# SYSDBA's password comes from KESTROVA_TEST_FB_PASSWORD (default masterkey). The machine's
# own Firebird configuration, security database and lock folder are left alone: the server
# reads <dir>/firebird.conf because FIREBIRD points at <dir>, and keeps its locks in <dir>/lock.
set -euo pipefail

readonly FB_LIB=/usr/lib/x86_64-linux-gnu/firebird/3.0
readonly FB_SERVER=/usr/sbin/firebird
readonly HOST=127.0.0.1
# Another port lets a second instance run beside one already on 3050.
readonly PORT=${KESTROVA_TEST_SERVER_PORT:-3050}
readonly START_SECONDS=20
readonly STOP_SECONDS=20
# The package's compiled-in log; this build of the server cannot be told to log elsewhere.
readonly SYSTEM_LOG=/var/log/firebird/firebird3.0.log

die() { echo "fbserver: $*" >&2; exit 1; }

usage() {
  echo "usage: $0 start|stop <dir>" >&2
  exit 2
}

# True when something accepts TCP connections on HOST:PORT.
port_open() {
  timeout 2 bash -c "exec 3<>/dev/tcp/$HOST/$PORT" 2>/dev/null
}

# True when pid is a live process. A zombie whose threads have all ended counts as ended;
# while the server shuts down its main thread is a zombie but other threads still hold
# the port and the lock files.
alive() {
  [[ $1 =~ ^[0-9]+$ ]] || return 1
  awk '/^State:/ { zombie = ($2 == "Z") } /^Threads:/ { threads = $2 }
       END { exit !(NR > 0 && (!zombie || threads > 1)) }' "/proc/$1/status" 2>/dev/null
}

# True when pid is a live Firebird server of this instance (other instances may run too).
is_server() {
  alive "$1" && [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$FB_SERVER" ] &&
    tr '\0' '\n' 2>/dev/null <"/proc/$1/environ" | grep -qxF "FIREBIRD=$DIR"
}

# Pid from <dir>/firebird.pid when it names a running server, empty otherwise.
running_pid() {
  local pid
  pid=$(cat "$PID_FILE" 2>/dev/null) || return 0
  if is_server "$pid"; then echo "$pid"; fi
}

# Waits up to $2 seconds for pid $1 to end; true when it did.
wait_gone() {
  local pid=$1 tries=$(($2 * 5))
  while ((tries-- > 0)); do
    alive "$pid" || return 0
    sleep 0.2
  done
  ! alive "$pid"
}

# Ends pid: SIGTERM lets the engine close its databases; SIGKILL only if that hangs.
end_server() {
  local pid=$1
  kill -TERM "$pid" 2>/dev/null || true
  if ! wait_gone "$pid" "$STOP_SECONDS"; then
    echo "fbserver: server (pid $pid) ignored SIGTERM for ${STOP_SECONDS}s; killing it" >&2
    kill -KILL "$pid" 2>/dev/null || true
    wait_gone "$pid" 5 || die "server (pid $pid) is still running"
  fi
  wait_reaped "$pid"
}

# Gives init a moment to reap the ended server so no zombie shows in the process list;
# a zombie holds no port or file, so one that stays is not an error.
wait_reaped() {
  local tries=25
  while [ -e "/proc/$1" ] && ((tries-- > 0)); do sleep 0.2; done
}

show_logs() {
  echo "--- $DIR/firebird.log" >&2
  tail -n 20 "$DIR/firebird.log" >&2 2>/dev/null || true
  echo "--- $SYSTEM_LOG (the server's own log)" >&2
  tail -n 20 "$SYSTEM_LOG" >&2 2>/dev/null || true
}

write_config() {
  # Under FIREBIRD the server looks for its configuration, its message file and the
  # character set module; plugins come from the package's compiled-in folder. The module
  # is copied, not linked: the engine rejects a module whose resolved path differs from
  # the path it loaded, and then reports ISO8859_1 as undefined.
  ln -sfn "$FB_LIB/plugins.conf" "$DIR/plugins.conf"
  ln -sfn "$FB_LIB/firebird.msg" "$DIR/firebird.msg"
  rm -rf "$DIR/intl"
  cp -RL "$FB_LIB/intl" "$DIR/intl"
  cat >"$DIR/firebird.conf" <<EOF
# Private test server written by scripts/fbserver.sh; rewritten on every start.
ServerMode = Super
RemoteBindAddress = $HOST
RemoteServicePort = $PORT
SecurityDatabase = $DIR/security3.fdb
AuthServer = Srp256, Srp
UserManager = Srp
WireCrypt = Enabled
EOF
  cat >"$DIR/databases.conf" <<EOF
# Private test server written by scripts/fbserver.sh; rewritten on every start.
security.db = $DIR/security3.fdb
{
	RemoteAccess = false
}
EOF
}

# Creates a fresh security database holding only SYSDBA, through the embedded engine.
create_security_db() {
  local quoted=${PASSWORD//\'/\'\'}
  rm -f "$DIR/security3.fdb"
  if ! "${SERVER_ENV[@]}" isql-fb -q -b -user SYSDBA >>"$DIR/firebird.log" 2>&1 <<EOF
create database '$DIR/security3.fdb';
create or alter user SYSDBA password '$quoted' using plugin Srp;
commit;
EOF
  then
    show_logs
    die "could not create the security database $DIR/security3.fdb"
  fi
}

# Proves that the server accepts SYSDBA with the password, as a client with the default
# client configuration would connect.
check_login() {
  env -u FIREBIRD -u FIREBIRD_LOCK ISC_USER=SYSDBA ISC_PASSWORD="$PASSWORD" \
    fbsvcmgr "$HOST/$PORT:service_mgr" -info_server_version >/dev/null 2>>"$DIR/firebird.log"
}

start() {
  local pid tries
  if port_open; then
    pid=$(running_pid)
    if [ -n "$pid" ]; then
      echo "fbserver: $HOST:$PORT is already served by the server from $DIR (pid $pid)" >&2
    else
      echo "fbserver: something already listens on $HOST:$PORT; not starting" >&2
    fi
    exit 3
  fi
  pid=$(running_pid)
  [ -z "$pid" ] || die "the server from $DIR (pid $pid) runs but does not listen on $HOST:$PORT"
  [ -x "$FB_SERVER" ] || die "$FB_SERVER not found; run scripts/setup.sh"

  rm -f "$PID_FILE"
  # No server of this instance runs, so whatever the lock folder holds is stale.
  rm -rf "$DIR/lock"
  mkdir -p "$DIR/lock"
  : >"$DIR/firebird.log"
  write_config
  create_security_db

  "${SERVER_ENV[@]}" setsid "$FB_SERVER" </dev/null >>"$DIR/firebird.log" 2>&1 &
  pid=$!
  echo "$pid" >"$PID_FILE"

  tries=$((START_SECONDS * 5))
  until port_open; do
    # alive, not is_server: the child may not have reached exec yet.
    if ! alive "$pid"; then
      rm -f "$PID_FILE"
      show_logs
      die "the server exited during start-up"
    fi
    if ((tries-- <= 0)); then
      end_server "$pid"
      rm -f "$PID_FILE"
      show_logs
      die "the server did not listen on $HOST:$PORT within ${START_SECONDS}s"
    fi
    sleep 0.2
  done

  if ! check_login; then
    end_server "$pid"
    rm -f "$PID_FILE"
    show_logs
    die "the server listens but refuses SYSDBA with the configured password"
  fi
  echo "fbserver: listening on $HOST:$PORT (pid $pid, instance $DIR)"
}

stop() {
  local pid
  pid=$(running_pid)
  if [ -n "$pid" ]; then
    end_server "$pid"
    echo "fbserver: stopped the server from $DIR (pid $pid)"
  else
    echo "fbserver: no server from $DIR is running"
  fi
  rm -f "$PID_FILE"
  rm -rf "$DIR/lock"
}

[ $# -eq 2 ] || usage
case $1 in
  start)
    mkdir -p "$2" ;;
  stop)
    [ -d "$2" ] || { echo "fbserver: no instance folder $2; nothing to stop"; exit 0; } ;;
  *) usage ;;
esac
DIR=$(cd "$2" && pwd -P)
# The folder ends up unquoted in Firebird's configuration files and in SQL.
[[ $DIR =~ ^[A-Za-z0-9._/+-]+$ ]] || die "instance folder '$DIR' must contain only letters, digits and . _ / + -"
readonly DIR
readonly PID_FILE=$DIR/firebird.pid
readonly PASSWORD=${KESTROVA_TEST_FB_PASSWORD:-masterkey}
# The environment of the server and of the embedded tools that prepare its files.
readonly SERVER_ENV=(env FIREBIRD="$DIR" FIREBIRD_LOCK="$DIR/lock")

"$1"
