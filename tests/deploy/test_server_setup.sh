#!/usr/bin/env bash
# The server's set-up script against the tests' private Firebird server: it makes the
# database through the server, every program user a server login of his own with the
# role of his level (the stations hold no password and no station ever SYSDBA's), the
# stations' settings kept from other users' eyes, and a nightly backup whose command
# really backs the database up. Clerks of each level then do their whole round on a
# filled register with their own logins; a level-1 clerk in isql is refused what his
# level may not do; a second database on the server locks nobody of the first out.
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
sysdba_password=$(cat "$state/password")
work=$(mktemp -d)
database=$state/data/setup-$$.fdb
demo=$state/data/setup-demo-$$.fdb
second=$state/data/second-$$.fdb
cleanup() {
  # Every server login these databases made, and the databases.
  for file in "$database" "$demo" "$second"; do
    [ -f "$file" ] || continue
    for login in $(printf 'set list on;\nselect trim(KV_DBUSER) U from PASSW where KV_DBUSER is not null;\n' \
                     | ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" isql-fb -q "$address:$file" 2>/dev/null \
                     | awk '$1 == "U" { print $2 }'); do
      printf 'drop user %s using plugin Srp;\ncommit;\n' "$login" \
        | ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" isql-fb -q "$address:$file" >/dev/null 2>&1 || true
    done
    printf 'drop database;\n' | ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" isql-fb -q "$address:$file" >/dev/null 2>&1 || true
  done
  printf "drop user KOVENTA using plugin Srp;\ncommit;\n" \
    | ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" isql-fb -q "$address:$database" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/checks.sh"
quiet() { "$@" > /dev/null; }
sysdba_sql() { ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" isql-fb -q -ch UTF8 "$address:${db:-$database}"; }
value_of() { # SQL run as SYSDBA, its single value
  printf 'set list on;\n%s\n' "$1" | sysdba_sql | awk 'NF >= 2 { print $NF; exit }'
}
# SQL run as a server login with a role, on the database $db.
as_login() { # as_login LOGIN PASSWORD ROLE
  ISC_USER= ISC_PASSWORD= isql-fb -q -b -ch UTF8 -user "$1" -password "$2" -role "$3" "$address:$db"
}
refused() { # refused WHAT LOGIN PASSWORD ROLE SQL: the database refuses it
  local what=$1 sql=$5
  if printf '%s\ncommit;\n' "$sql" | as_login "$2" "$3" "$4" > "$work/refused.txt" 2>&1; then
    echo "FAILED: $what was allowed" >&2; failures=$((failures + 1))
  elif grep -q "no permission" "$work/refused.txt"; then
    echo "ok: $what is refused"
  else
    cat "$work/refused.txt" >&2; echo "FAILED: $what failed for another reason" >&2; failures=$((failures + 1))
  fi
}

printf 'admin-pw-1\n' > "$work/admin-password"
run_setup() { # run_setup DATABASE CONFIG-DIR [OPTION...]
  local target=$1 config=$2; shift 2
  "$source_dir/scripts/server-setup.sh" --no-packages --no-systemd \
    --server "$address" --database "$target" --sysdba-password-file "$state/password" \
    --station-server "$address" --admin-password-file "$work/admin-password" --config-dir "$config" \
    --backup-dir "$work/backups" --koventa "$koventa" "$@"
}
check "the set-up runs" logged "$work/first.log" run_setup "$database" "$work/etc"
db=$database

# The database, made through the server with the program's schema.
check "the database is on the server" test -f "$database"
check "it has the schema and the classifier" test "$(value_of 'select count(*) from EKNM;')" -gt 5000
check "it has its administrator ADMIN" \
  test "$(value_of "select count(*) from PASSW where SHORTUNAME = 'ADMIN';")" = 1

# The stations' settings: the server, the database and the beginning of the clerks' logins
# (by default from the database file's name); no user and no password.
prefix=$(value_of "select KV_LOGINPREFIX from PROPS;")
check "the database records its logins' prefix, from its file's name" test "$prefix" = "SETUP_$$_"
check "the stations name the server and the database" \
  grep -qx "SrvName=$address" "$work/etc/station/Koventa.ini"
check "... by TCP/IP" grep -qx 'KindProtocol=0' "$work/etc/station/Koventa.ini"
check "... with the database's path" grep -qx "DBPath=$database" "$work/etc/station/Koventa.ini"
check "... and the logins' prefix" grep -qx "LoginPrefix=$prefix" "$work/etc/station/Koventa.ini"
check "no station is handed a user or a password" \
  bash -c "! grep -qi 'dbuname\|passw' '$work/etc/station/Koventa.ini' && [ \$(ls '$work/etc/station' | wc -l) = 1 ]"
check "no shared program user is made" test "$(value_of "select count(*) from SEC\$USERS where SEC\$USER_NAME = 'KOVENTA';")" = 0

# The administrator: a server login of his own with his level's role, who manages the
# server's logins from the program without SYSDBA.
admin=${prefix}ADMIN
check "ADMIN is the server login $admin" test "$(value_of "select KV_DBUSER from PASSW where SHORTUNAME = 'ADMIN';")" = "$admin"
check "... with the administrators' role and Firebird's" test "$(value_of "select count(*) from RDB\$USER_PRIVILEGES
  where RDB\$USER = '$admin' and RDB\$PRIVILEGE = 'M' and RDB\$RELATION_NAME in ('KV_LEVEL3', 'RDB\$ADMIN');")" = 2
check "... and may manage the server's logins" \
  test "$(value_of "select count(*) from SEC\$USERS where SEC\$USER_NAME = '$admin' and SEC\$ADMIN;")" = 1
check "ADMIN logs in with the password of the installation" quiet as_login "$admin" admin-pw-1 KV_LEVEL3 \
  <<< "select count(*) from PASSW;"

# Two clerks the administrator registers; the next run of the set-up gives them logins.
check "the administrator adds two clerks" quiet as_login "$admin" admin-pw-1 KV_LEVEL3 <<'SQL'
insert into PASSW (NAME, SHORTUNAME, ACCESSLEVEL) values ('Мария Петрова', 'ПЕТРОВА', 1);
insert into PASSW (NAME, SHORTUNAME, ACCESSLEVEL) values ('Иван Иванов', 'ИВАНОВ', 2);
commit;
SQL
check "the set-up runs again with --grants-only" logged "$work/grants.log" run_setup "$database" "$work/etc" --grants-only
check "the new logins' passwords are in a file of the root's alone" test "$(stat -c %a "$work/etc/new-logins")" = 600
password_of() { awk -v login="$1" '$1 == login { print $2 }' "$work/etc/new-logins"; }
clerk1=${prefix}PETROVA
clerk1_password=$(password_of ПЕТРОВА)
check "ПЕТРОВА is the server login $clerk1, with a password" test -n "$clerk1_password"
check "... and level 1's role alone" test "$(value_of "select count(*) || ':' || max(trim(RDB\$RELATION_NAME))
  from RDB\$USER_PRIVILEGES where RDB\$USER = '$clerk1' and RDB\$PRIVILEGE = 'M';")" = 1:KV_LEVEL1
check "no password in the logs" bash -c "! grep -qF -- '$clerk1_password' '$work/grants.log' '$work/first.log' && \
  ! grep -qF -- '$sysdba_password' '$work/grants.log' '$work/first.log'"
check "ADMIN's password is kept" quiet as_login "$admin" admin-pw-1 KV_LEVEL3 <<< "select 1 from rdb\$database;"

# A level-1 clerk with his own credentials, in a tool of his own.
for what in "raise himself to an administrator:update PASSW set ACCESSLEVEL = 3" \
  "change the municipality's data:update CFG set OWNER = 'x'" \
  "change the year:update CFG set NYEAR = 2000" \
  "change the switches:update PROPS set HASWEB = 1" \
  "change the installation's owner options:update KV_OWNEROPTIONS set OPTIONVALUE = 0" \
  "change the numbering:update KINDDOC set NUM = 9" \
  "move the counters:update UNIQ_ID set N_IN = 1" \
  "step a generator:select gen_id(GEN_N_OUT, 100) from rdb\$database;" \
  "delete a document:delete from DOCS" \
  "delete a document through its procedure:execute procedure DELETEDOCS(1)" \
  "remove an application:execute procedure DELREQUEST(1)" \
  "read the record of changes:select count(*) from KV_AUDIT" \
  "touch the record of changes:delete from KV_AUDIT"; do
  refused "a level-1 clerk may ${what%%:*}" "$clerk1" "$clerk1_password" KV_LEVEL1 "${what#*:};"
done
refused "a level-1 clerk without his role may read the register" "$clerk1" "$clerk1_password" NONE "select count(*) from MOBJ;"
check "a level-1 clerk does what his forms do" quiet as_login "$clerk1" "$clerk1_password" KV_LEVEL1 <<'SQL'
select count(*) from VIEWMOBJ;
select * from GetRuniq;
select * from GenNewN_in;
insert into MOBJ (NAME) values ('от чиновник');
update REQUEST set R_IN = R_IN where RUNIQ = -1;
select * from KV_MY_USER;
commit;
SQL
check "his changes are recorded with his login" \
  test "$(value_of "select count(*) from KV_AUDIT where DB_USER = '$clerk1' and TABLE_NAME = 'MOBJ' and ACTION = 'INSERT';")" = 1
check "... and his attachments too, whatever the program" \
  test "$(value_of "select count(*) from KV_AUDIT where DB_USER = '$clerk1' and ACTION = 'CONNECT';")" -ge 1
check "the administrator reads the record" quiet as_login "$admin" admin-pw-1 KV_LEVEL3 <<< "select count(*) from KV_AUDIT;"
refused "the administrator may change the record" "$admin" admin-pw-1 KV_LEVEL3 "update KV_AUDIT set ACTION = 'x';"

# Secrets: readable by their owner alone, never printed.
for file in "$work/etc/station/Koventa.ini" "$work/etc/backup.env" "$work/etc/backup-credentials" \
  "$work/etc/admin-password"; do
  [ -f "$file" ] || continue
  check "$(basename "$file") is mode 0600" test "$(stat -c %a "$file")" = 600
done
check "the configuration folder is the owner's alone" test "$(stat -c %a "$work/etc")" = 700
check "the backup unit takes no password on its command line" bash -c "! grep -qi 'password' <(grep '^ExecStart' '$work/etc/systemd/koventa-backup.service')"

# The nightly backup's own commands, run as the timer runs them: the day's backup under a
# temporary name, the rotation, the check that the newest backup restores.
today=$(date +%Y-%m-%d)
mkdir -p "$work/old-backups"
for days in 1 2 3 4 5 6 7 8 9 10 20 30 40 50 60 70 80; do
  : > "$work/old-backups/setup-$$-$(date -d "-$days days" +%Y-%m-%d).gbk"
done
: > "$work/old-backups/notes.txt"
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
# Each ExecStart in turn, as systemd runs them, in that environment alone.
run_backup() {
  local -a env=()
  while IFS= read -r -d '' key && IFS= read -r -d '' value; do env+=("$key=$value"); done < <(unit_environment)
  while IFS= read -r line; do
    env -i PATH="$PATH" HOME="$HOME" "${env[@]}" bash -c "${line#ExecStart=}" || return 1
  done < <(grep '^ExecStart=' "$work/etc/systemd/koventa-backup.service")
}
check "the backup unit gets the SYSDBA password from a file of the form systemd reads" \
  bash -c "grep -qx 'ISC_PASSWORD=\"$sysdba_password\"' \
    \$(sed -n 's/^EnvironmentFile=//p' '$work/etc/systemd/koventa-backup.service' | tail -n1)"
check "the backups' folder is the server's alone" test "$(stat -c %a "$work/backups")" = 700
cp "$work"/old-backups/* "$work/backups/"
check "the backup commands back the database up and check it" logged "$work/backup.log" run_backup
backup_file=$work/backups/setup-$$-$today.gbk
check "the day's backup is there" test -s "$backup_file"
check "... written whole, under its name" bash -c "! ls '$work/backups' | grep -q '\.part$'"
check "... its owner's alone" test "$(stat -c %a "$backup_file")" = 600
check "the rotation keeps seven days and five weeks" test "$(ls "$work/backups" | grep -c "^setup-$$-.*\.gbk$")" = 12
check "... the newest days" test -e "$work/backups/setup-$$-$(date -d '-6 days' +%Y-%m-%d).gbk"
check "... not the oldest" test ! -e "$work/backups/setup-$$-$(date -d '-80 days' +%Y-%m-%d).gbk"
check "... and no other file" test -e "$work/backups/notes.txt"
check "the check restored the newest backup and counted its rows" grep -q "restores: .* tables, rows .*PASSW=3" "$work/backup.log"
check "... and left no copy behind" bash -c "! ls '$state/data' | grep -q 'restored-check'"
check "the backup and its check are recorded" test "$(value_of "select count(*) from KV_AUDIT
  where ACTION in ('BACKUP', 'BACKUP_CHECK') and DB_USER = 'SYSDBA';")" = 2
if [ -s "$backup_file" ]; then
  check "the backup restores" env ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" \
    gbak -c -se "$address:service_mgr" "$backup_file" "$state/data/restored-$$.fdb"
  rm -f "$state/data/restored-$$.fdb"
fi
failed_backup() {
  ISC_USER=SYSDBA ISC_PASSWORD=$sysdba_password \
    "$koventa" --backup-db "$address:$state/data/missing-$$.fdb" "$work/backups/missing.gbk" 2> "$work/failed.txt"
}
if failed_backup; then
  echo "FAILED: a failed backup was reported as done" >&2; failures=$((failures + 1))
else
  check "... with the tool's words" grep -q "failed: .*missing-$$.fdb" "$work/failed.txt"
fi

# Run again (after an upgrade): the database and the passwords are kept, the rights renewed.
echo "insert into MOBJ (ID, NAME) values (-8, 'kept'); commit;" | sysdba_sql
check "the set-up runs again" logged "$work/second.log" run_setup "$database" "$work/etc"
check "the database is kept" test "$(value_of 'select count(*) from MOBJ where ID = -8;')" = 1
check "the clerks still log in with their passwords" quiet as_login "$clerk1" "$clerk1_password" KV_LEVEL1 \
  <<< "select 1 from rdb\$database;"

# A second database of the same server, with a set-up of its own: its logins are its own,
# and nobody of the first is locked out.
check "a second database is set up beside it" logged "$work/other.log" \
  run_setup "$second" "$work/etc2" --login-prefix "SECOND$$_"
check "... with logins of its own" \
  test "$(db=$second value_of "select KV_DBUSER from PASSW where SHORTUNAME = 'ADMIN';")" = "SECOND$$_ADMIN"
check "... and the first database's administrator still logs in" quiet as_login "$admin" admin-pw-1 KV_LEVEL3 \
  <<< "select 1 from rdb\$database;"
check "... and its clerk" quiet as_login "$clerk1" "$clerk1_password" KV_LEVEL1 <<< "select 1 from rdb\$database;"
check "a prefix another database uses is refused" \
  bash -c "! '$source_dir/scripts/server-setup.sh' --no-packages --no-systemd --server '$address' --database '$demo' \
    --sysdba-password-file '$state/password' --config-dir '$work/etc3' --koventa '$koventa' \
    --admin-password-file '$work/admin-password' --login-prefix '$prefix' >'$work/clash.log' 2>&1"
printf 'drop database;\n' | ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" isql-fb -q "$address:$demo" >/dev/null 2>&1

# An installation of the older set-up, whose stations shared the user KOVENTA: moved over by
# --grants-only, the shared user retired.
check "an older installation's shared user" quiet sysdba_sql <<'SQL'
create or alter user KOVENTA password 'shared-pw' using plugin Srp;
commit;
grant select, insert, update, delete on PASSW to user KOVENTA;
grant select, insert, update, delete on CFG to user KOVENTA;
commit;
SQL
printf 'shared-pw' > "$work/etc/station/database-password"
printf 'shared-pw\n' > "$work/etc/program-password"
check "the set-up moves it over" logged "$work/moved.log" run_setup "$database" "$work/etc" --grants-only --retire-user KOVENTA
check "... the shared user has no rights left" \
  test "$(value_of "select count(*) from RDB\$USER_PRIVILEGES where RDB\$USER = 'KOVENTA';")" = 0
check "... and is gone from the server" test "$(value_of "select count(*) from SEC\$USERS where SEC\$USER_NAME = 'KOVENTA';")" = 0
check "... and its password from the set-up's files" \
  bash -c "[ ! -e '$work/etc/station/database-password' ] && [ ! -e '$work/etc/program-password' ]"

# A municipality's filled register set up the same way: clerks of each level, each with his
# own login as the station is given it, do their whole round on it (applications with their
# documents and fees, processing, issues with their numbers and printed files, letters, sums
# and payments, every report of their level, the year's closing).
check "a filled register is made" logged "$work/datagen.log" \
  env KOVENTA_ADMIN_PASSWORD=admin-pw-1 "$datagen" --database "$demo" --size demo --seed 5 --until 2026-12-31
db=$demo
check "the set-up takes it over" logged "$work/demo-setup.log" \
  "$source_dir/scripts/server-setup.sh" --no-packages --no-systemd \
    --server "$address" --database "$demo" --sysdba-password-file "$state/password" --login-prefix "DEMO$$_" \
    --station-server "$address" --config-dir "$work/etc-demo" --backup-dir "$work/backups" --koventa "$koventa"
check "the administrator registers a clerk of each level" quiet sysdba_sql <<'SQL'
insert into PASSW (NAME, SHORTUNAME, ACCESSLEVEL) values ('Служител едно', 'ЕДНО', 1);
insert into PASSW (NAME, SHORTUNAME, ACCESSLEVEL) values ('Служител две', 'ДВЕ', 2);
commit;
SQL
check "... who get their logins" logged "$work/demo-grants.log" \
  "$source_dir/scripts/server-setup.sh" --no-packages --no-systemd --grants-only \
    --server "$address" --database "$demo" --sysdba-password-file "$state/password" \
    --station-server "$address" --config-dir "$work/etc-demo" --koventa "$koventa"
station_prefix=$(sed -n 's/^LoginPrefix=//p' "$work/etc-demo/station/Koventa.ini")
round() { # round LOGIN LEVEL [OPTION...]: two clerks of the login at once
  local login=$1 level=$2; shift 2
  env KOVENTA_STATIONS_PASSWORD="$(awk -v l="$login" '$1 == l { print $2 }' "$work/etc-demo/new-logins")" \
    KOVENTA_STATIONS_CHECK_USER=SYSDBA KOVENTA_STATIONS_CHECK_PASSWORD="$sysdba_password" \
    "$stations" --database "$address:$demo" --stations 2 --applications 6 --output "$work/printed-$level" \
      --login "$login" --login-prefix "$station_prefix" --level "$level" --reports "$@"
}
check "level 1: applications, documents, fees, letters and the reports of the level" \
  logged "$work/round-1.log" round ЕДНО 1
check "... every application entered and no error" grep -q 'applications: 12, issued: 0,.*letters: 12' "$work/round-1.log"
check "... every report run" grep -q 'reports run: 18,' "$work/round-1.log"
check "level 2: the same, processed, issued, printed, paid" logged "$work/round-2.log" round ДВЕ 2
check "... every one issued or refused and checked" grep -q 'issued: 12,.*' "$work/round-2.log"
check "... printed" test "$(find "$work/printed-2" -name 'OutDoc-*' -type f -size +1k | wc -l)" -ge 12
check "... every report of the level run" grep -q 'reports run: 26,' "$work/round-2.log"
check "level 3: the same, and the year's closing" logged "$work/round-3.log" round ADMIN 3 --closing
check "... the year closed" grep -q 'years closed: 1' "$work/round-3.log"
check "... and recorded" test "$(value_of "select count(*) from KV_AUDIT where ACTION = 'CLOSING' and DB_USER = 'DEMO$$_ADMIN';")" = 1
check "the clerks' logins are recorded" test "$(value_of "select count(distinct DB_USER) from KV_AUDIT where ACTION = 'LOGIN';")" = 3

# A check killed while its restore runs: the tool ends with it, and the next check removes
# the copy it left.
check "the filled register is backed up" logged "$work/demo-backup.log" \
  env ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" "$koventa" --backup-db "$address:$demo" "$work/demo.gbk"
ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" "$koventa" --check-backup "$address:$demo" "$work/demo.gbk" \
  > "$work/killed-check.log" 2>&1 &
checker=$!
for _ in $(seq 200); do ls "$state/data" | grep -q "setup-demo-$$-restored-check" && break; sleep 0.05; done
kill -9 "$checker" 2>/dev/null; wait "$checker" 2>/dev/null
check "a check was killed half way, leaving its copy" bash -c "ls '$state/data' | grep -q 'setup-demo-$$-restored-check'"
sleep 1
check "... its tool ended with it" bash -c "! pgrep -f '[s]etup-demo-$$-restored-check' >/dev/null"
check "the next check removes the copy and checks again" logged "$work/next-check.log" \
  env ISC_USER=SYSDBA ISC_PASSWORD="$sysdba_password" "$koventa" --check-backup "$address:$demo" "$work/demo.gbk"
check "... saying so" grep -q "left by a check that did not end" "$work/next-check.log"
check "... and none is left" bash -c "! ls '$state/data' | grep -q 'restored-check'"

# Bad names never reach the SQL.
check "a prefix that is not a plain name is refused" \
  bash -c "! '$source_dir/scripts/server-setup.sh' --no-packages --no-systemd --login-prefix \"x'; drop\" >/dev/null 2>&1"
check "SYSDBA cannot be retired" \
  bash -c "! '$source_dir/scripts/server-setup.sh' --no-packages --no-systemd --retire-user sysdba >/dev/null 2>&1"

[ "$failures" = 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "all checks passed"
