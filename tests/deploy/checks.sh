# Sourced by the deployment tests: every check runs and is reported, and the
# failures are counted in $failures for the script's end.
failures=0
check() { # check WHAT COMMAND...
  local what=$1; shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what" >&2
    failures=$((failures + 1))
    return 1
  fi
}
logged() { # logged LOG COMMAND...: its output into LOG, shown when it fails
  local log=$1; shift
  "$@" > "$log" 2>&1 || { cat "$log" >&2; return 1; }
}
