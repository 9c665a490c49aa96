#!/usr/bin/env bash
# Sets up the server of a municipality's Koventa installation (docs/deployment.md):
#   1. installs Firebird's server from Debian's packages,
#   2. creates the municipality's database through the server (koventa --init-db),
#   3. makes every program user a server login of his own, with the role of his access
#      level (koventa --server-logins); the stations hold no password but their clerks'
#      own, and SYSDBA's password never leaves this machine,
#   4. writes the stations' connection settings for the administrator to hand out,
#   5. installs the nightly backup (koventa --backup-db, a systemd timer).
# Safe to run again: an existing database and every password are kept, the rights are
# renewed (run it again after `koventa --upgrade-db` or a restore).
#
# Run as root on the server. The steps that change the machine itself can be left
# out (--no-packages, --no-systemd), and every place can be chosen, so that the
# script also sets up a private server (the tests do that).
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: server-setup.sh [OPTION]...
  --server HOST[/PORT]        the Firebird server as this machine reaches it (default localhost)
  --station-server NAME       the server's name as the workstations reach it
                              (default: this machine's host name, with the port of --server)
  --database PATH             the database file, as the server names it
                              (default /var/lib/koventa/koventa.fdb)
  --sysdba-password-file FILE the server's SYSDBA password: Debian's file of ISC_USER /
                              ISC_PASSWORD lines, or a file whose first line is the password
                              (default /etc/firebird/3.0/SYSDBA.password)
  --login-prefix PREFIX       the beginning of this database's server logins: the clerk
                              MARIA logs in as PREFIX + MARIA (default: the database file's
                              name, KOVENTA_ for koventa.fdb). Kept in the database, so that
                              several databases of one server never share a login.
  --admin-password-file FILE  the password of the program's first user ADMIN (first line);
                              default: generated and kept in the configuration folder
  --config-dir DIR            the server's settings of Koventa (default /etc/koventa)
  --station-dir DIR           where the stations' connection settings are written
                              (default CONFIG-DIR/station)
  --backup-dir DIR            the nightly backups' folder, as the server names it
                              (default /var/backups/koventa)
  --keep-daily N              nightly backups kept (default 7)
  --keep-weekly N             weekly backups kept beside them, the newest of each week (default 5)
  --units-dir DIR             where the systemd units go (default /etc/systemd/system)
  --koventa PROGRAM           the program (default: koventa on the search path)
  --listen ADDRESS            the address the server listens on for the workstations
                              (default: every address; Debian's own default is localhost only)
  --no-packages               do not install or configure Firebird's server
  --no-systemd                do not install or start the backup timer (the units are still
                              written into CONFIG-DIR/systemd for a look)
  --grants-only               only renew the rights, the program users' server logins and the
                              stations' settings (after --upgrade-db or a restore); installs nothing
  --retire-user NAME          take every right of the server login NAME in this database and
                              remove the login from the server (the stations' shared user of
                              older set-ups, once no database uses it any more)
  --help                      print this text and end
EOF
}

server=localhost
station_server=
database=/var/lib/koventa/koventa.fdb
sysdba_file=/etc/firebird/3.0/SYSDBA.password
login_prefix=
admin_password_file=
config_dir=/etc/koventa
station_dir=
backup_dir=/var/backups/koventa
keep_daily=7
keep_weekly=5
units_dir=/etc/systemd/system
listen=
koventa=
packages=1
systemd=1
grants_only=0
retire_user=

while [ $# -gt 0 ]; do
  case "$1" in
    --server) server=${2:?--server needs a value}; shift 2 ;;
    --station-server) station_server=${2:?--station-server needs a value}; shift 2 ;;
    --database) database=${2:?--database needs a value}; shift 2 ;;
    --sysdba-password-file) sysdba_file=${2:?--sysdba-password-file needs a value}; shift 2 ;;
    --login-prefix) login_prefix=${2:?--login-prefix needs a value}; shift 2 ;;
    --admin-password-file) admin_password_file=${2:?--admin-password-file needs a value}; shift 2 ;;
    --config-dir) config_dir=${2:?--config-dir needs a value}; shift 2 ;;
    --station-dir) station_dir=${2:?--station-dir needs a value}; shift 2 ;;
    --backup-dir) backup_dir=${2:?--backup-dir needs a value}; shift 2 ;;
    --keep-daily) keep_daily=${2:?--keep-daily needs a value}; shift 2 ;;
    --keep-weekly) keep_weekly=${2:?--keep-weekly needs a value}; shift 2 ;;
    --units-dir) units_dir=${2:?--units-dir needs a value}; shift 2 ;;
    --koventa) koventa=${2:?--koventa needs a value}; shift 2 ;;
    --listen) listen=${2:?--listen needs a value}; shift 2 ;;
    --no-packages) packages=0; shift ;;
    --no-systemd) systemd=0; shift ;;
    --grants-only) grants_only=1; shift ;;
    --retire-user) retire_user=${2:?--retire-user needs a value}; shift 2 ;;
    --help) usage; exit 0 ;;
    *) echo "server-setup.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done

say() { printf '%s\n' "$*"; }
fail() { printf 'server-setup.sh: %s\n' "$*" >&2; exit 1; }

# Names go into SQL and file names: only plain identifiers and paths are taken.
[[ $database =~ ^/[A-Za-z0-9._/-]+$ ]] || fail "--database must be an absolute path of letters, digits, . _ - /"
[[ $backup_dir =~ ^/[A-Za-z0-9._/-]+$ ]] || fail "--backup-dir must be an absolute path of letters, digits, . _ - /"
[[ $server =~ ^[A-Za-z0-9.-]+(/[0-9]+)?$ ]] || fail "--server must be HOST or HOST/PORT"
[[ -z $listen || $listen =~ ^[A-Za-z0-9.:-]+$ ]] || fail "--listen must be an address"
[[ $keep_daily =~ ^[0-9]+$ && $keep_daily -ge 1 ]] || fail "--keep-daily must be a number of at least 1"
[[ $keep_weekly =~ ^[0-9]+$ ]] || fail "--keep-weekly must be a number"
login_prefix=${login_prefix^^}
[[ -z $login_prefix || $login_prefix =~ ^[A-Z][A-Z0-9_]{0,19}$ ]] \
  || fail "--login-prefix must begin with a Latin letter and hold only Latin letters, digits and _ (at most 20)"
retire_user=${retire_user^^}
[[ -z $retire_user || $retire_user =~ ^[A-Z][A-Z0-9_]{0,30}$ ]] || fail "--retire-user must be a plain name (letters, digits, _)"
[ "$retire_user" != SYSDBA ] || fail "SYSDBA cannot be retired"
station_dir=${station_dir:-$config_dir/station}
[ "$grants_only" = 0 ] || packages=0

# Secrets are written by this user alone, never shown and never put on a command line.
umask 077

# ------------------------------------------------------------------ 1. packages
if [ "$packages" = 1 ]; then
  say "Installing Firebird's server..."
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq firebird3.0-server firebird3.0-utils
  # Debian's server listens on localhost only; the workstations reach it over the network.
  conf=/etc/firebird/3.0/firebird.conf
  if grep -q '^RemoteBindAddress' "$conf"; then
    sed -i "s|^RemoteBindAddress.*|RemoteBindAddress = $listen|" "$conf"
  else
    printf 'RemoteBindAddress = %s\n' "$listen" >> "$conf"
  fi
  systemctl enable firebird3.0.service
  systemctl restart firebird3.0.service
fi

if [ -z "$koventa" ]; then
  koventa=$(command -v koventa) || fail "koventa was not found; install the koventa package or give --koventa"
fi
command -v isql-fb >/dev/null || fail "isql-fb was not found (Debian package firebird3.0-utils)"

# The SYSDBA password stays in its root-only file; it reaches the tools in their environment.
[ -r "$sysdba_file" ] || fail "cannot read the SYSDBA password file $sysdba_file"
if grep -q '^ISC_PASSWORD=' "$sysdba_file"; then
  sysdba_password=$(sed -n 's/^ISC_PASSWORD=//p' "$sysdba_file" | head -n1)
  sysdba_password=${sysdba_password#\"}; sysdba_password=${sysdba_password%\"}
else
  sysdba_password=$(head -n1 "$sysdba_file")
fi
[ -n "$sysdba_password" ] || fail "no SYSDBA password in $sysdba_file"

address="$server:$database"

# SQL given on the standard input, run as SYSDBA on the municipality's database.
as_sysdba() {
  ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" isql-fb -q -b -ch WIN1251 "$address"
}
# The single value of a query run as SYSDBA.
sysdba_value() {
  printf 'set list on;\n%s\n' "$1" | as_sysdba 2>/dev/null | awk 'NF >= 2 { print $NF; exit }'
}
# The program's maintenance commands, as SYSDBA.
as_program() {
  KOVENTA_DB_USER=SYSDBA KOVENTA_DB_PASSWORD="$sysdba_password" "$koventa" "$@"
}

new_password() { head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24; }

# A secret kept in a root-only file: read when there, made once when not.
kept_secret() {
  local file=$1
  if [ ! -s "$file" ]; then
    new_password > "$file"
  fi
  chmod 600 "$file"
  head -n1 "$file"
}

# A folder that the server (on this machine) writes in, made when missing; one that is
# there is left as the administrator made it.
server_folder() {
  local dir=$1 mode=$2
  [ -d "$dir" ] && return 0
  [[ $server == localhost* || $server == 127.0.0.1* ]] || return 0
  if id firebird >/dev/null 2>&1; then
    install -d -m "$mode" -o firebird -g firebird "$dir"
  else
    install -d -m "$mode" "$dir"
  fi
}

# A folder made here is root's alone; the package's /etc/koventa is left readable, for the
# settings and templates the clerks' programs read there (the secrets are 0600 files).
[ -d "$config_dir" ] || install -d -m 700 "$config_dir"

# ------------------------------------------------------------------ 2. the database
created=0
if [ "$grants_only" = 0 ]; then
  if ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" isql-fb -q -b "$address" </dev/null >/dev/null 2>&1; then
    say "The database $address exists already; it is kept as it is."
  else
    server_folder "$(dirname "$database")" 0770
    if [ -n "$admin_password_file" ]; then
      admin_file=$admin_password_file
    else
      admin_file=$config_dir/admin-password
      kept_secret "$admin_file" >/dev/null
    fi
    say "Creating the database $address..."
    as_program --init-db "$address" --admin-password-file "$admin_file"
    created=1
    if [ -z "$admin_password_file" ]; then
      say "The program's first user is ADMIN; its password is in $admin_file (change it at the first login)."
    fi
  fi
fi

# ------------------------------------------------------------------ 3. the users' server logins
# The prefix the database keeps wins; a new database takes the given one or its file's name.
recorded_prefix=$(sysdba_value "select KV_LOGINPREFIX from PROPS where ID = 0;")
[ "$recorded_prefix" = "<null>" ] && recorded_prefix=
if [ -n "$recorded_prefix" ]; then
  [ -z "$login_prefix" ] || [ "$login_prefix" = "$recorded_prefix" ] \
    || fail "the server logins of $address begin with $recorded_prefix already; they keep it"
  login_prefix=$recorded_prefix
elif [ -z "$login_prefix" ]; then
  base=$(basename "$database"); base=${base%.*}; base=${base^^}; base=${base//[^A-Z0-9]/_}
  [[ $base =~ ^[A-Z] ]] || base=KV_$base
  login_prefix=${base:0:12}_
fi

say "Giving the program's users server logins of their own (${login_prefix}...) and their levels' rights..."
logins_file=$config_dir/new-logins
if [ "$created" = 1 ]; then
  # The first administrator's login takes the password the database was made with.
  seed=$(mktemp)
  trap 'rm -f "$seed"' EXIT
  printf 'ADMIN %s\n' "$(head -n1 "$admin_file")" > "$seed"
  as_program --server-logins "$address" --login-prefix "$login_prefix" --passwords-file "$seed"
  rm -f "$seed"
else
  as_program --server-logins "$address" --login-prefix "$login_prefix" --passwords-file "$logins_file"
fi

# The stations' shared user of older set-ups has no business in this database any more.
as_sysdba <<'SQL' >/dev/null 2>&1 || true
revoke all on all from user KOVENTA;
commit;
SQL
if [ -n "$retire_user" ]; then
  printf 'revoke all on all from user %s;\ncommit;\n' "$retire_user" | as_sysdba >/dev/null
  if [ "$(sysdba_value "select count(*) from SEC\$USERS where SEC\$USER_NAME = '$retire_user';")" != 0 ]; then
    printf 'drop user %s using plugin Srp;\ncommit;\n' "$retire_user" | as_sysdba >/dev/null
    say "The server login $retire_user is removed."
  fi
elif [ "$(sysdba_value "select count(*) from SEC\$USERS where SEC\$USER_NAME = 'KOVENTA';")" = 1 ]; then
  say "The server login KOVENTA (the stations' shared user of an older set-up) has no rights here any more;"
  say "once no other database uses it: $0 --retire-user KOVENTA --grants-only"
fi
# Its password, kept by older set-ups, goes with it.
rm -f "$config_dir/program-password" "$station_dir/database-password"

# ------------------------------------------------------------------ 4. the stations' settings
host=${server%%/*}
port=
[[ $server == */* ]] && port=/${server#*/}
if [ -z "$station_server" ]; then
  if [[ $host == localhost || $host == 127.* ]]; then
    station_server=$(hostname -f 2>/dev/null || hostname)$port
  else
    station_server=$server
  fi
fi
mkdir -p "$station_dir"
chmod 700 "$station_dir"
cat > "$station_dir/Koventa.ini" <<INI
[Database]
DBPath=$database
SrvName=$station_server
KindServer=1
KindProtocol=0
LoginPrefix=$login_prefix
INI
chmod 600 "$station_dir/Koventa.ini"
say "The workstations' connection settings are in $station_dir: copy Koventa.ini into each clerk's"
say "~/.config/Koventa/ (owned by the clerk, mode 0600). It holds no password: every clerk logs in"
say "with his own login and password, which the administrator gives him in the program's users form."

[ "$grants_only" = 1 ] && exit 0

# ------------------------------------------------------------------ 5. the nightly backup
cat > "$config_dir/backup.env" <<ENV
# The nightly backup of Koventa (koventa-backup.service); the credentials are read
# from the server's SYSDBA password file beside this one.
KOVENTA_DATABASE=$address
KOVENTA_BACKUP_DIR=$backup_dir
KOVENTA_KEEP_DAILY=$keep_daily
KOVENTA_KEEP_WEEKLY=$keep_weekly
ENV
chmod 600 "$config_dir/backup.env"
# The backup's program writes the files itself, as the server's user: its folder is its alone.
server_folder "$backup_dir" 0700

script_dir=$(cd "$(dirname "$0")" && pwd)
units_source=
for dir in "$script_dir" "$script_dir/../packaging/systemd"; do
  [ -f "$dir/koventa-backup.service" ] && { units_source=$dir; break; }
done
[ -n "$units_source" ] || fail "the backup's units (koventa-backup.service, .timer) were not found beside the script"
unit_target=$units_dir
[ "$systemd" = 1 ] || unit_target=$config_dir/systemd
umask 022
mkdir -p "$unit_target"
# systemd reads KEY=VALUE lines: Debian's SYSDBA.password is in that form already; a file that
# holds the bare password gets a root-only copy in that form beside the backup's settings.
credentials=$sysdba_file
if ! grep -q '^ISC_PASSWORD=' "$sysdba_file"; then
  credentials=$config_dir/backup-credentials
  escaped=${sysdba_password//\\/\\\\}
  escaped=${escaped//\"/\\\"}
  (umask 077; printf 'ISC_USER=SYSDBA\nISC_PASSWORD="%s"\n' "$escaped" > "$credentials")
  chmod 600 "$credentials"
fi
sed -e "s|@KOVENTA@|$koventa|g" -e "s|@CONFIG_DIR@|$config_dir|g" -e "s|@SYSDBA_FILE@|$credentials|g" \
  -e "s|@BACKUP_DIR@|$backup_dir|g" -e "s|@DATABASE_DIR@|$(dirname "$database")|g" \
  "$units_source/koventa-backup.service" > "$unit_target/koventa-backup.service"
cp "$units_source/koventa-backup.timer" "$unit_target/koventa-backup.timer"
if [ "$systemd" = 1 ]; then
  systemctl daemon-reload
  systemctl enable --now koventa-backup.timer
  say "Nightly backups into $backup_dir: systemctl list-timers koventa-backup.timer"
else
  say "The backup's units are in $unit_target (not installed)."
fi
say "Done."
