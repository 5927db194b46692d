# Sourced by the scripts that run the Windows suites (after steps.sh).
# new_wine_prefix DIR: makes a new wine prefix in DIR and starts the one
# wineserver that the suites share, stopped when the script ends.
wineserver=/usr/lib/wine/wineserver

new_wine_prefix() {
  # Wine's own err: lines stay on, so that a run that wine could not start
  # says why in the report; its fixme: lines are noise.
  export WINEPREFIX=$1 WINEDEBUG=fixme-all
  # Wine holds Windows names as Unix names in the locale's character set: in
  # a UTF-8 one, every name can be held. A machine may start with none.
  export LANG=C.UTF-8
  unset LC_ALL LC_CTYPE
  # No first-run work of wine's beside the tests: no Mono or Gecko
  # installer, no menu entries or file types for a desktop.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  mkdir -p "$WINEPREFIX"
  # wineboot returns while wine's own processes are still at work on a new
  # prefix, for some seconds more; the tests must not start beside them.
  # wineserver -w waits until every process of the prefix has ended.
  /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
  "$wineserver" -w
  # Then one server for both suites, and wine's services started again under
  # it, here: a service inherits the standard streams of the process that
  # starts it and outlives that process, so a test that started one would
  # wait for the end of its pipes for ever.
  "$wineserver" -p </dev/null >/dev/null 2>&1
  at_exit '"$wineserver" -k 2>/dev/null'
  /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
}
