#!/usr/bin/env bash
# Stands in for WebKitWebDriver failing to start, for the suites' retry;
# later starts are the driver's own:
#   OBJTWEAK_WEBKITWEBDRIVER=webkitwebdriver_standin.sh
#   OBJTWEAK_STANDIN="HOW TIMES COUNT"
# Its first TIMES starts fail as HOW says, counted in the file COUNT; what
# it says ends in "(stand-in)", to tell it from the driver's own.
#   port_taken: the driver's words for a port that another process holds
#   silent: nothing is said, and the status is wrong
set -uo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
read -r how times count <<<"$OBJTWEAK_STANDIN"
standin_turn "$count" "$times" WebKitWebDriver "$@"
case $how in
port_taken)
  echo "FATAL: Unable to listen for HTTP server at host local and port ${1#--port=}. (stand-in)" >&2
  exit 1
  ;;
silent) exit 3 ;;
*)
  echo "webkitwebdriver_standin.sh: no way to fail called $how" >&2
  exit 2
  ;;
esac
