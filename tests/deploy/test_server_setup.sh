#!/usr/bin/env bash
# The server's set-up script against the tests' private Firebird server: it makes
# the database through the server, a program user that is not SYSDBA and may do
# exactly what the program does, the stations' settings kept from other users'
# eyes, and a nightly backup whose command really backs the database up.
# Clerks then issue documents on a filled database as the stations' user.
#   test_server_setup.sh SOURCE_DIR KOVENTA SERVER_STATE_DIR DATAGEN STATIONS
# Every check runs and is reported; the failures are counted at the end.
set -uo pipefail
source_dir=$1
koventa=$2
state=$3
datagen=$4
stations=$5
[ -f "$state/address" ] || { echo "no test server in $state" >&2; exit 1; }
address=$(cat "$state/address")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
database=$state/data/setup-$$.fdb
source "$(dirname "$0")/checks.sh"
quiet() { "$@" > /dev/null; }
sysdba_sql() { ISC_USER=SYSDBA ISC_PASSWORD="$(cat "$state/password")" isql-fb -q "$address:$database"; }
value_of() { # SQL run as SYSDBA, its single value
  printf 'set list on;\n%s\n' "$1" | sysdba_sql | awk 'NF >= 2 { print $NF; exit }'
}

printf 'admin-pw-1\n' > "$work/admin-password"
run_setup() {
  "$source_dir/scripts/server-setup.sh" --no-packages --no-systemd \
    --server "$address" --database "$database" --sysdba-password-file "$state/password" \
    --station-server "$address" --admin-password-file "$work/admin-password" --config-dir "$work/etc" --backup-dir "$work/backups" \
    --koventa "$koventa" "$@"
}
check "the set-up runs" logged "$work/first.log" run_setup
program_password=$(cat "$work/etc/station/database-password")

# The database, made through the server with the program's schema.
check "the database is on the server" test -f "$database"
check "it has the schema and the classifier" \
  test "$(value_of 'select count(*) from EKNM;')" -gt 5000
check "it has its administrator ADMIN" \
  test "$(value_of "select count(*) from PASSW where SHORTUNAME = 'ADMIN';")" = 1

# The program's user: its own, not SYSDBA, and allowed everything the program does.
cat "$work/etc/station/Koventa.ini" > "$work/station.ini"
check "the stations connect as KOVENTA" grep -qx 'dbuname=KOVENTA' "$work/station.ini"
check "the stations reach the server by TCP/IP" grep -qx 'KindProtocol=0' "$work/station.ini"
check "the stations name the database" grep -qx "DBPath=$database" "$work/station.ini"
check "the stations name the server" grep -qx "SrvName=$address" "$work/station.ini"
for what in RELATIONS:S PROCEDURES:X GENERATORS:G; do
  kind=${what%%:*}; privilege=${what#*:}
  case $kind in
    RELATIONS) object="rdb\$relation_name from rdb\$relations where coalesce(rdb\$system_flag, 0) = 0" ;;
    PROCEDURES) object="rdb\$procedure_name from rdb\$procedures where coalesce(rdb\$system_flag, 0) = 0" ;;
    GENERATORS) object="rdb\$generator_name from rdb\$generators where coalesce(rdb\$system_flag, 0) = 0" ;;
  esac
  check "KOVENTA has $privilege on all $kind" test "$(value_of "select count(*) from (select $object) o(n)
    where not exists (select 1 from rdb\$user_privileges p where p.rdb\$user = 'KOVENTA'
      and p.rdb\$relation_name = o.n and p.rdb\$privilege = '$privilege');")" = 0
done
as_program() { ISC_USER=KOVENTA ISC_PASSWORD="$program_password" isql-fb -q -b "$address:$database"; }
check "KOVENTA works with the data (a view, a procedure, a number, a row)" quiet as_program <<'SQL'
select count(*) from VIEWMOBJ;
select * from GetRuniq;
select gen_id(GEN_N_IN, 0) from rdb$database;
insert into MOBJ (ID, NAME) values (-7, 'setup test');
delete from MOBJ where ID = -7;
commit;
SQL
if printf 'create table INTRUDER (I integer);\ncommit;\n' | as_program >/dev/null 2>&1; then
  echo "FAILED: KOVENTA created a table" >&2; failures=$((failures + 1))
else
  echo "ok: KOVENTA cannot create a table"
fi
check "KOVENTA is no server administrator" \
  test "$(value_of "select count(*) from sec\$users where sec\$user_name = 'KOVENTA' and sec\$admin;")" = 0

# Secrets: readable by their owner alone, never printed.
for file in "$work/etc/station/database-password" "$work/etc/station/Koventa.ini" "$work/etc/program-password" \
  "$work/etc/backup.env" "$work/etc/backup-credentials"; do
  check "$(basename "$file") is mode 0600" test "$(stat -c %a "$file")" = 600
done
check "the configuration folder is the owner's alone" test "$(stat -c %a "$work/etc")" = 700
check "no password in the log" bash -c "! grep -qF -- '$program_password' '$work/first.log' && \
  ! grep -qF -- '$(cat "$state/password")' '$work/first.log'"
check "the backup unit takes no password on its command line" bash -c "! grep -qi 'password' <(grep '^ExecStart' '$work/etc/systemd/koventa-backup.service')"

# The nightly backup's own command, run as the timer runs it.
mkdir -p "$work/backups"
exec_start=$(sed -n 's/^ExecStart=//p' "$work/etc/systemd/koventa-backup.service" | sed 's/%%/%/g')
check "the backup unit names the program" grep -qF "$koventa" "$work/etc/systemd/koventa-backup.service"
# The unit's environment as systemd reads it: each EnvironmentFile of KEY=VALUE lines (a value
# may be double-quoted), nothing else. The tests' SYSDBA file holds the bare password, the form
# the set-up also accepts.
unit_environment() {
  local file key value
  for file in $(sed -n 's/^EnvironmentFile=//p' "$work/etc/systemd/koventa-backup.service"); do
    while IFS= read -r line; do
      [[ $line =~ ^([A-Za-z_][A-Za-z0-9_]*)=(.*)$ ]] || continue
      key=${BASH_REMATCH[1]}; value=${BASH_REMATCH[2]}
      if [[ $value =~ ^\"(.*)\"$ ]]; then value=${BASH_REMATCH[1]//\\\"/\"}; value=${value//\\\\/\\}; fi
      printf '%s\0%s\0' "$key" "$value"
    done < "$file"
  done
}
run_backup() {
  local -a env=()
  while IFS= read -r -d '' key && IFS= read -r -d '' value; do env+=("$key=$value"); done < <(unit_environment)
  env -i PATH="$PATH" HOME="$HOME" "${env[@]}" bash -c "$exec_start"
}
check "the backup unit gets the SYSDBA password from a file of the form systemd reads" \
  bash -c "grep -qx 'ISC_PASSWORD=\"$(cat "$state/password")\"' \
    \$(sed -n 's/^EnvironmentFile=//p' '$work/etc/systemd/koventa-backup.service' | tail -n1)"
check "the backup command backs the database up" logged "$work/backup.log" run_backup
backup_file=$(ls "$work"/backups/koventa-*.gbk 2>/dev/null | head -n1)
check "the backup file is there, named by the weekday" test -n "$backup_file" -a -s "${backup_file:-/nonexistent}"
if [ -n "$backup_file" ]; then
  check "the backup restores" env ISC_USER=SYSDBA ISC_PASSWORD="$(cat "$state/password")" \
    gbak -c -se "$address:service_mgr" "$backup_file" "$state/data/restored-$$.fdb"
fi
failed_backup() {
  ISC_USER=SYSDBA ISC_PASSWORD=$(cat "$state/password") \
    "$koventa" --backup-db "$address:$state/data/missing-$$.fdb" "$work/backups/missing.gbk" 2> "$work/failed.txt"
}
if failed_backup; then
  echo "FAILED: a failed backup was reported as done" >&2; failures=$((failures + 1))
else
  check "... with the tool's words" grep -q "failed: .*missing-$$.fdb" "$work/failed.txt"
fi

# Run again (after an upgrade): the database and the passwords are kept, the grants renewed.
echo "insert into MOBJ (ID, NAME) values (-8, 'kept'); commit;" | sysdba_sql
check "the set-up runs again" logged "$work/second.log" run_setup
check "the database is kept" test "$(value_of 'select count(*) from MOBJ where ID = -8;')" = 1
check "the program's password is kept" test "$(cat "$work/etc/station/database-password")" = "$program_password"
check "the stations still log in" quiet as_program <<< "select 1 from rdb\$database;"

# Renewing the grants from a folder that does not hold the password in use would reset it:
# refused, and the stations keep working.
check "--grants-only without the password in use is refused" \
  bash -c "! '$source_dir/scripts/server-setup.sh' --no-packages --no-systemd --grants-only \
    --server '$address' --database '$database' --sysdba-password-file '$state/password' \
    --station-server '$address' --config-dir '$work/other-etc' --koventa '$koventa' > '$work/refused.log' 2>&1"
check "... saying why" grep -q "its password is not in $work/other-etc/program-password" "$work/refused.log"
check "... and the stations still log in" quiet as_program <<< "select 1 from rdb\$database;"

# A municipality's filled register set up the same way: clerks working with the stations'
# credentials issue documents (numbers, the DOCS trigger's date functions, RTF), letters,
# sums and payments, and leave nothing half done.
demo=$state/data/setup-demo-$$.fdb
check "a filled register is made" logged "$work/datagen.log" \
  env KOVENTA_ADMIN_PASSWORD=admin-pw-1 "$datagen" --database "$demo" --size demo --seed 5 --until 2026-12-31
check "the set-up takes it over" logged "$work/demo-setup.log" \
  "$source_dir/scripts/server-setup.sh" --no-packages --no-systemd \
    --server "$address" --database "$demo" --sysdba-password-file "$state/password" \
    --station-server "$address" --config-dir "$work/etc" --backup-dir "$work/backups" --koventa "$koventa"
check "clerks issue documents as the stations' user" logged "$work/stations.log" \
  env KOVENTA_STATIONS_USER="$(sed -n 's/^dbuname=//p' "$work/etc/station/Koventa.ini")" \
    KOVENTA_STATIONS_PASSWORD="$(cat "$work/etc/station/database-password")" \
    "$stations" --database "$address:$demo" --stations 2 --applications 6 --output "$work/printed"
check "... every one issued and checked" grep -q 'issued: 12,.*' "$work/stations.log"
check "... printed" test "$(find "$work/printed" -type f -size +1k | wc -l)" -ge 12

# Bad names never reach the SQL.
check "a program user that is not a plain name is refused" \
  bash -c "! '$source_dir/scripts/server-setup.sh' --no-packages --no-systemd --program-user \"x'; drop\" >/dev/null 2>&1"
check "SYSDBA is refused as the program's user" \
  bash -c "! '$source_dir/scripts/server-setup.sh' --no-packages --no-systemd --program-user sysdba >/dev/null 2>&1"

printf "drop user KOVENTA using plugin Srp;\ncommit;\n" | sysdba_sql >/dev/null 2>&1 || true
for file in "$database" "$demo" "$state/data/restored-$$.fdb"; do
  [ -f "$file" ] && printf 'drop database;\n' | ISC_USER=SYSDBA ISC_PASSWORD="$(cat "$state/password")" \
    isql-fb -q "$address:$file" >/dev/null 2>&1 || true
done
[ "$failures" = 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "all checks passed"
