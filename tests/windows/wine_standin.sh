#!/usr/bin/env bash
# Stands in for wine failing of itself, for the harness's retry:
#   wine_standin.sh HOW TIMES COUNT COMMAND...
# Its first TIMES runs fail as HOW says, the runs counted in the file COUNT;
# later ones are COMMAND as it is. The last word of COMMAND is the module.
#   exit_crash: COMMAND runs, then the loader fails as wine exits
#   map_failure: wine ends before it loads the command
#   garble: the module's field is overwritten, then the loader fails
#   silent: nothing is said, and the status is wrong
set -uo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
how=$1 times=$2 count=$3
shift 3
standin_turn "$count" "$times" "$@"
loader="Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion \`ns != LM_ID_BASE || i == nloaded' failed!"
case $how in
exit_crash)
  "$@"
  echo "$loader" >&2
  exit 127
  ;;
map_failure)
  echo "wine: failed to map the shared user data: c0000018" >&2
  exit 1
  ;;
garble)
  printf XX | dd of="${!#}" bs=1 seek=2980 conv=notrunc status=none
  echo "$loader" >&2
  exit 127
  ;;
silent) exit 3 ;;
*)
  echo "wine_standin.sh: no way to fail called $how" >&2
  exit 2
  ;;
esac
