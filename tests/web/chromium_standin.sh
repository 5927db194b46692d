#!/usr/bin/env bash
# Stands in for Chromium failing of itself as it starts, for the suites'
# retry; later starts are Chromium's own:
#   OBJTWEAK_CHROMIUM=chromium_standin.sh OBJTWEAK_STANDIN="HOW TIMES COUNT"
# Its first TIMES starts fail as HOW says, counted in the file COUNT; what
# it says ends in "(stand-in)", to tell it from Chromium's own.
#   crash: its crash handler reports a signal, and it dies of that signal
#   silent: nothing is said, and the status is wrong
set -uo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
read -r how times count <<<"$OBJTWEAK_STANDIN"
standin_turn "$count" "$times" chromium "$@"
case $how in
crash)
  echo "Received signal 11 SEGV_MAPERR 000000000000 (stand-in)" >&2
  ulimit -c 0
  trap - SEGV
  kill -SEGV $$
  ;;
silent) exit 3 ;;
*)
  echo "chromium_standin.sh: no way to fail called $how" >&2
  exit 2
  ;;
esac
