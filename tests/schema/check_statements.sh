#!/usr/bin/env bash
# Builds a fresh database from schema/*.sql with isql-fb (the scripts converted to WIN1251,
# as the program sends them) and prepares every statement of tests/schema/statements.sql
# against it without running it. Prints each statement that fails and exits non-zero.
# Usage: tests/schema/check_statements.sh [work-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
work=${1:-$(mktemp -d)}
mkdir -p "$work"
db="$work/statements.fdb"
rm -f "$db"

isql=${ISQL:-isql-fb}
printf "create database '%s' user 'SYSDBA' password 'x' default character set WIN1251;\n" "$db" \
  | "$isql" -q -sqldialect 1

for script in schema/*.sql; do
  iconv -f UTF-8 -t WINDOWS-1251 "$script" > "$work/script.sql"
  if ! "$isql" -b -q -ch WIN1251 -user SYSDBA -i "$work/script.sql" "$db" > "$work/script.log" 2>&1 \
     || grep -q -E '^Statement failed|SQLSTATE' "$work/script.log"; then
    echo "FAILED: $script"
    cat "$work/script.log"
    exit 1
  fi
done

# One statement per line; :name parameters become ? (quoted text is left alone).
python3 - "$work" <<'EOF'
import re, sys
work = sys.argv[1]
out = ["SET PLANONLY ON;"]
index = []
for n, line in enumerate(open("tests/schema/statements.sql", encoding="utf-8"), 1):
    s = line.strip()
    if not s or s.startswith("--"):
        continue
    parts = re.split(r"('[^']*')", s)
    s = "".join(p if p.startswith("'") else re.sub(r":[A-Za-z_][A-Za-z0-9_$]*", "?", p) for p in parts)
    out.append(s)
    index.append(str(n))
open(f"{work}/prepare.sql", "w", encoding="utf-8").write("\n".join(out) + "\n")
open(f"{work}/prepare.idx", "w").write("\n".join(index) + "\n")
EOF

"$isql" -q -ch UTF8 -user SYSDBA -i "$work/prepare.sql" "$db" > "$work/prepare.log" 2>&1 || true
# isql names a failed statement "At line N" (its line) or "After line N" (the line before it).
failed=$(sed -n -E 's/^At line ([0-9]+) in file.*/\1/p; s/^After line ([0-9]+) in file.*/+\1/p' "$work/prepare.log")
if [ -n "$failed" ]; then
  for line in $failed; do
    case $line in +*) line=$((${line#+} + 1)) ;; esac
    src=$(sed -n "$((line - 1))p" "$work/prepare.idx")
    echo "statements.sql:$src: $(sed -n "${src}p" tests/schema/statements.sql)"
  done
  echo "---"
  grep -v -E 'TIMESTAMP|warning code|^PLAN|^$' "$work/prepare.log" | head -100
  exit 1
fi
echo "all $(wc -l < "$work/prepare.idx") statements prepare"
