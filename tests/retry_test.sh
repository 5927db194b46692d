#!/usr/bin/env bash
# The shell suites' retry, as readme_recipe.sh runs the command through
# tests/windows/wine_standin.sh: once is a pass with the retry printed;
# twice, or a failed run that did more than its retry, a failure that says
# so; a failure in no runner's words fails at once.
#   retry_test.sh README.md OBJTWEAK
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/lib.sh
. "$here/lib.sh"
readme=$1 exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# HOW TIMES: the suite's status, the runner's starts, and its output.
suite() {
  rm -f "$work/count"
  out=$(bash "$here/release/readme_recipe.sh" "$readme" "$exe" \
    bash "$here/windows/wine_standin.sh" "$1" "$2" "$work/count" 2>&1)
  status=$?
  starts=$(cat "$work/count")
  retries=$(grep -c '^RETRY wine: ' <<<"$out")
}
# Indented, so that no retry of these counts as one of the run's.
shown() {
  local lines
  mapfile -t lines <<<"$out"
  printf '    %s\n' "${lines[@]}"
}

# How many times the suite starts the runner when it never fails.
suite exit_crash 0
runs=$starts
check "with no failure: the suite passes" 0 "$status"
while IFS=' ' read -r how times want_status want_starts want_retries says; do
  suite "$how" "$times"
  what="$how $times"
  [ "$want_starts" != all ] || want_starts=$((runs + 1))
  if [ "$status" = "$want_status" ] && [ "$starts" = "$want_starts" ] && [ "$retries" = "$want_retries" ] &&
    { [ -z "$says" ] || grep -qF "$says" <<<"$out"; }; then
    ok "$what: status $status, $starts starts, $retries retry printed${says:+, \"$says\"}"
  else
    fail "$what" "expected: status $want_status, $want_starts starts, $want_retries retry printed, \"$says\"" \
      "  actual: status $status, $starts starts, $retries retry printed, after:" "$(shown)"
  fi
done <<'ROWS'
exit_crash 1 0 all 1
exit_crash 2 1 2 1 the runner failed of itself twice
garble 1 1 2 1 did more than its retry
map_failure 1 0 all 1
silent 1 1 1 0
ROWS
checks_passed
