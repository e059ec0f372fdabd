#!/usr/bin/env bash
# Private PostgreSQL servers for the tests, each in a folder of its own
# (under build/): its data, its Unix socket, its log and server.env, the
# KEY=VALUE lines of how to reach it. TCP on 127.0.0.1 on a free port with
# passwords (scram-sha-256), with TLS or without, the socket without; every
# connection is logged. The server's certificate comes from a CA made for it
# (ca.crt); wrong-ca.crt is another CA, which issued nothing of it. The
# database vq8 is set up as the user guide says: docs/team-server.sql run
# by the superuser, tech1 and tech2 logins of the role vq8_technician.
# A folder holds one server: starting it again ends what is left of the last.
#
#   start_postgres DIR     a new server; exports PGHOST, PGPORT and VQ8_PG_*
#   stop_postgres DIR      ends it and waits until all its processes are gone
#   kill_postgres DIR      kill -9 of its postmaster, then the same wait
#   restart_postgres DIR   starts it again on the same data and port
#   stop_checkout_postgres ROOT   ends every server with its data under ROOT/build/
#   write_odbc_drivers DIR        DIR/odbcinst.ini, the driver list for ODBCSYSINI
#                                 (CommLog=0: no log of each connection in /tmp)
#
# As a program: tools/lib/postgres.sh start|stop|kill|restart DIR, or
# `guard DIR`: starts it, prints server.env, keeps it until its standard
# input ends (the test program that started it, however it ended), then stops it.
# PostgreSQL refuses to run as root: as root its commands run as `postgres`.

POSTGRES_BIN=${POSTGRES_BIN:-/usr/lib/postgresql/15/bin}
VQ8_PG_SUPERUSER=vq8admin
VQ8_PG_SUPERPASSWORD=vq8admin-password
VQ8_PG_DATABASE=vq8
VQ8_PG_TECH1_PASSWORD=tech1-password
VQ8_PG_TECH2_PASSWORD=tech2-password
VQ8_TEAM_SERVER_SQL=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/docs/team-server.sql

# as_server_user COMMAND...: COMMAND as the user that owns the servers:
# as root, `postgres`, allowed through every folder (CAP_DAC_READ_SEARCH,
# passed on to its children), since a checkout may lie below a folder
# closed to others (/root).
as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=postgres --regid=postgres --init-groups \
      --inh-caps=+dac_read_search --ambient-caps=+dac_read_search -- "$@"
  else
    "$@"
  fi
}

# postgres_folders: "PID FOLDER" of every PostgreSQL server process
# readable here, FOLDER the data folder it works in.
postgres_folders() {
  local entry
  for entry in /proc/[0-9]*; do
    [[ $(readlink "$entry/exe" 2>/dev/null) == */postgres ]] || continue
    echo "${entry#/proc/} $(readlink "$entry/cwd" 2>/dev/null)"
  done
  return 0
}

# postgres_processes DATA: the pids of the server processes of that data folder.
postgres_processes() {
  postgres_folders | awk -v data="$1" '{ pid = $1; $1 = "" } substr($0, 2) == data { print pid }'
}

# wait_postgres_gone DATA: until no process of it is left; after 30 s by force.
wait_postgres_gone() {
  local _ left
  for _ in $(seq 300); do
    left=$(postgres_processes "$1")
    [ -z "$left" ] && return 0
    sleep 0.1
  done
  # shellcheck disable=SC2086
  kill -9 $left 2>/dev/null
  echo "postgres.sh: the server of $1 did not end; killed" >&2
  return 1
}

# port_taken PORT: whether something listens on 127.0.0.1:PORT.
port_taken() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# make_certificates DIR: DIR/ca.crt, a CA of this server's own, and its
# certificate from that CA for 127.0.0.1 and localhost (server.crt and
# server.key, readable by the server alone); DIR/wrong-ca.crt, another CA.
make_certificates() {
  local dir=$1
  # shellcheck disable=SC2016
  as_server_user bash -c '
    set -e
    cd "$1"
    umask 077
    key="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
    for ca in ca wrong-ca; do
      openssl req -x509 $key -keyout "$ca.key" -out "$ca.crt" -days 3650 -subj "/CN=VQ8 test $ca"
    done
    openssl req -new $key -keyout server.key -out server.csr -subj /CN=127.0.0.1
    printf "subjectAltName = IP:127.0.0.1, DNS:localhost\nextendedKeyUsage = serverAuth\n" >server.ext
    openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -set_serial 1 -days 3650 -extfile server.ext \
      -out server.crt
    rm -f server.csr server.ext ca.key wrong-ca.key
    chmod 644 ca.crt wrong-ca.crt' make-certificates "$dir" >"$dir/openssl.log" 2>&1
}

# pg_start DIR PORT: the postmaster on PORT; fails when it does not come up.
pg_start() {
  local dir=$1 port=$2
  as_server_user "$POSTGRES_BIN/pg_ctl" -D "$dir/data" -l "$dir/postgres.log" -w -t 60 -s \
    -o "-p $port" start >"$dir/pg_ctl.log" 2>&1
}

start_postgres() {
  local dir _ port="" sql
  mkdir -p "$1" && dir=$(cd "$1" && pwd) || return 1
  stop_postgres "$dir" 2>/dev/null
  find "$dir" -mindepth 1 -delete
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  as_server_user sh -c "umask 077; echo '$VQ8_PG_SUPERPASSWORD' >'$dir/password'"
  if ! as_server_user "$POSTGRES_BIN/initdb" -D "$dir/data" -U "$VQ8_PG_SUPERUSER" --pwfile="$dir/password" \
    --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log" >&2
    echo "postgres.sh: initdb in $dir failed" >&2
    return 1
  fi
  rm -f "$dir/password"
  if ! make_certificates "$dir"; then
    cat "$dir/openssl.log" >&2
    echo "postgres.sh: the certificates in $dir were not made" >&2
    return 1
  fi
  cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
ssl = on
ssl_cert_file = '$dir/server.crt'
ssl_key_file = '$dir/server.key'
unix_socket_directories = '$dir'
log_connections = on
log_line_prefix = '%m [%p] %u@%d '
# A killed server loses nothing without it; only a crash of the machine would.
fsync = off
shared_buffers = 16MB
EOF
  # A port that another takes between the look and the start: another port.
  for _ in $(seq 20); do
    port=$((20000 + RANDOM % 40000))
    port_taken "$port" && continue
    pg_start "$dir" "$port" && break
    port=""
    grep -q 'could not bind\|could not create any TCP/IP sockets' "$dir/postgres.log" 2>/dev/null || break
  done
  if [ -z "$port" ]; then
    tail -20 "$dir/postgres.log" >&2
    echo "postgres.sh: the server in $dir did not start" >&2
    stop_postgres "$dir" 2>/dev/null
    return 1
  fi
  # The technicians' logins as the user guide makes them, once the
  # administrator's script has made their role.
  sql="CREATE DATABASE $VQ8_PG_DATABASE;
\\c $VQ8_PG_DATABASE
\\i '$VQ8_TEAM_SERVER_SQL'
CREATE ROLE tech1 LOGIN PASSWORD '$VQ8_PG_TECH1_PASSWORD' IN ROLE vq8_technician;
CREATE ROLE tech2 LOGIN PASSWORD '$VQ8_PG_TECH2_PASSWORD' IN ROLE vq8_technician;"
  if ! "$POSTGRES_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U "$VQ8_PG_SUPERUSER" -d postgres \
    <<<"$sql" >"$dir/setup.log" 2>&1; then
    cat "$dir/setup.log" >&2
    echo "postgres.sh: the server in $dir was not set up" >&2
    stop_postgres "$dir"
    return 1
  fi
  cat >"$dir/server.env" <<EOF
PGHOST=127.0.0.1
PGPORT=$port
VQ8_PG_DIR=$dir
VQ8_PG_LOG=$dir/postgres.log
VQ8_PG_SOCKET_DIR=$dir
VQ8_PG_BIN=$POSTGRES_BIN
VQ8_PG_SUPERUSER=$VQ8_PG_SUPERUSER
VQ8_PG_SUPERPASSWORD=$VQ8_PG_SUPERPASSWORD
VQ8_PG_DATABASE=$VQ8_PG_DATABASE
VQ8_PG_TECH1_PASSWORD=$VQ8_PG_TECH1_PASSWORD
VQ8_PG_TECH2_PASSWORD=$VQ8_PG_TECH2_PASSWORD
VQ8_PG_CA=$dir/ca.crt
VQ8_PG_WRONG_CA=$dir/wrong-ca.crt
VQ8_TEAM_SERVER_SQL=$VQ8_TEAM_SERVER_SQL
EOF
  load_postgres_env "$dir"
}

# load_postgres_env DIR: exports what DIR/server.env says.
load_postgres_env() {
  local line
  while IFS= read -r line; do
    [ -n "$line" ] && export "${line?}"
  done <"$1/server.env"
}

stop_postgres() {
  local data
  data=$(cd "$1" 2>/dev/null && pwd)/data
  [ -d "$data" ] || return 0
  if [ -n "$(postgres_processes "$data")" ]; then
    as_server_user "$POSTGRES_BIN/pg_ctl" -D "$data" -m fast -w -t 30 -s stop >/dev/null 2>&1
  fi
  wait_postgres_gone "$data"
}

kill_postgres() {
  local data postmaster _
  data=$(cd "$1" && pwd)/data
  postmaster=$(head -n 1 "$data/postmaster.pid" 2>/dev/null)
  [ -n "$postmaster" ] || return 1
  kill -9 "$postmaster" 2>/dev/null
  wait_postgres_gone "$data" || return 1
  # Until its parent has reaped it too: a new postmaster takes a lock file
  # whose process still exists, even as a zombie, for another server's.
  for _ in $(seq 300); do
    [ -e "/proc/$postmaster" ] || return 0
    sleep 0.1
  done
  echo "postgres.sh: the postmaster $postmaster of $data was not reaped" >&2
  return 1
}

restart_postgres() {
  local dir
  dir=$(cd "$1" && pwd) || return 1
  load_postgres_env "$dir" || return 1
  pg_start "$dir" "$PGPORT" && return 0
  cat "$dir/pg_ctl.log" >&2
  return 1
}

stop_checkout_postgres() {
  local data
  while IFS= read -r data; do
    [[ $data == "$1"/build/*/data ]] && stop_postgres "$(dirname "$data")"
  done < <(postgres_folders | cut -d' ' -f2- | sort -u)
  return 0
}

# One list for both architectures: unixODBC's 32-bit library loads Driver,
# its 64-bit one Driver64 (measured under 32- and 64-bit Wine: the amd64
# library in Driver alone fails the 32-bit programs with 01000).
odbc_driver_i386=/usr/lib/i386-linux-gnu/odbc/psqlodbcw.so
odbc_driver_amd64=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so
write_odbc_drivers() {
  local driver
  for driver in "$odbc_driver_i386" "$odbc_driver_amd64"; do
    [ -f "$driver" ] || { echo "postgres.sh: no $driver (tools/bootstrap installs it)" >&2; return 1; }
  done
  mkdir -p "$1"
  cat >"$1/odbcinst.ini" <<EOF
[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode)
Driver=$odbc_driver_i386
Driver64=$odbc_driver_amd64
Debug=0
CommLog=0
EOF
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-} $#" in
    "start 2") start_postgres "$2" ;;
    "stop 2") stop_postgres "$2" ;;
    "kill 2") kill_postgres "$2" ;;
    "restart 2") restart_postgres "$2" ;;
    "guard 2")
      # Its data goes with it (about 40 MB); its log stays.
      trap 'stop_postgres "$2" && rm -rf "$2/data"' EXIT
      trap 'exit 130' INT
      trap 'exit 143' TERM
      start_postgres "$2" || exit 1
      cat "$2/server.env"
      echo
      # Until the caller closes its end; in the background, so that a signal is not held up.
      cat >/dev/null &
      wait $!
      ;;
    *)
      echo "usage: tools/lib/postgres.sh start|stop|kill|restart|guard DIR" >&2
      exit 2
      ;;
  esac
fi
