#!/usr/bin/env bash
# Starts or stops a private Firebird server on 127.0.0.1 for the tests of the
# server path. It has its own root, security database, SYSDBA password and port
# (a free one unless given), and never touches the system's Firebird set-up.
#   fbserver.sh start STATE_DIR [PORT]
#                                 writes STATE_DIR/address ("127.0.0.1/PORT"), STATE_DIR/password;
#                                 the port is PORT, else KOVENTA_FBSERVER_PORT, else a free one
#   fbserver.sh stop STATE_DIR
#   fbserver.sh restart STATE_DIR  kills the server (as a crash would) and starts it again
#                                  on the same port with the same databases
set -euo pipefail
action=${1:?start or stop}
state=${2:?state folder}
wanted_port=${3:-${KOVENTA_FBSERVER_PORT:-}}
system_root=${FIREBIRD_SYSTEM_ROOT:-/usr/lib/x86_64-linux-gnu/firebird/3.0}

stop() {
  if [ -f "$state/pid" ]; then
    pid=$(cat "$state/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$state/pid"
  fi
}

case "$action" in
start)
  stop
  rm -rf "$state"
  mkdir -p "$state/root/intl" "$state/lock" "$state/data"
  for entry in plugins UDF lib firebird.msg plugins.conf; do
    ln -s "$system_root/$entry" "$state/root/$entry"
  done
  # Linked rather than copied, the character set module finds no character sets.
  cp -L "$system_root/intl/libfbintl.so" "$system_root/intl/fbintl.conf" "$state/root/intl/"
  if [ -n "$wanted_port" ]; then
    case "$wanted_port" in
      ''|*[!0-9]*) echo "The port must be a number: $wanted_port" >&2; exit 2 ;;
    esac
    if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $wanted_port), 0.2)" 2>/dev/null; then
      echo "Port $wanted_port on 127.0.0.1 is taken already; choose another." >&2
      exit 1
    fi
    port=$wanted_port
  else
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  fi
  password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
  cat > "$state/root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
ServerMode = Super
SecurityDatabase = $state/root/security3.fdb
AuthServer = Srp
UserManager = Srp
CONF
  cp /var/lib/firebird/3.0/system/security3.fdb "$state/root/security3.fdb"
  echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" \
    | FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock" isql-fb -q -user SYSDBA "$state/root/security3.fdb"
  FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock" setsid /usr/sbin/firebird >"$state/server.log" 2>&1 &
  echo $! > "$state/pid"
  for _ in $(seq 100); do
    if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null; then
      echo "127.0.0.1/$port" > "$state/address"
      (umask 077; echo "$password" > "$state/password")
      exit 0
    fi
    sleep 0.1
  done
  echo "The Firebird server did not start; see $state/server.log" >&2
  stop
  exit 1
  ;;
stop)
  stop
  ;;
restart)
  if [ -f "$state/pid" ]; then
    kill -9 "$(cat "$state/pid")" 2>/dev/null || true
    rm -f "$state/pid"
  fi
  port=$(sed 's|.*/||' "$state/address")
  FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock" setsid /usr/sbin/firebird >>"$state/server.log" 2>&1 &
  echo $! > "$state/pid"
  for _ in $(seq 100); do
    if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null; then
      exit 0
    fi
    sleep 0.1
  done
  echo "The Firebird server did not start again; see $state/server.log" >&2
  exit 1
  ;;
*)
  echo "usage: $0 start STATE_DIR [PORT] | stop STATE_DIR | restart STATE_DIR" >&2
  exit 2
  ;;
esac
