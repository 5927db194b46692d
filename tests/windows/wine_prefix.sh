#!/usr/bin/env bash
# The Windows suite's wine: `start` makes or updates the prefix that
# WINEPREFIX names and starts the one wineserver that the suite shares;
# `stop` ends it. The test preset sets WINEPREFIX and wine's other settings.
#   wine_prefix.sh start|stop
set -euo pipefail
wineserver=/usr/lib/wine/wineserver
[ -n "${WINEPREFIX:-}" ] || { echo "WINEPREFIX is not set: run the suite with its test preset"; exit 1; }
case ${1:-} in
start)
  # A server left over from a run that was cut short.
  "$wineserver" -k 2>/dev/null || true
  mkdir -p "$WINEPREFIX"
  # wineboot returns while wine's own processes are still at work on a new
  # prefix, for some seconds more; the tests must not start beside them.
  # wineserver -w waits until every process of the prefix has ended.
  /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
  "$wineserver" -w
  # Then one server for the suite, and wine's services started again under
  # it, here: a service inherits the standard streams of the process that
  # starts it and outlives that process, so a test that started one would
  # wait for the end of its pipes for ever.
  "$wineserver" -p </dev/null >/dev/null 2>&1
  /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
  echo "wine prefix ready: $WINEPREFIX"
  ;;
stop)
  "$wineserver" -k 2>/dev/null || true
  echo "wineserver stopped"
  ;;
*)
  echo "usage: wine_prefix.sh start|stop"
  exit 2
  ;;
esac
