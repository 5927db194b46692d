# Sourced by the scripts: names each step as it starts, runs the clean-ups
# given to at_exit, and on failure ends with the name of the step that failed.
current_step="setting up"
cleanups=()

step() {
  current_step=$*
  echo
  echo "== $*"
}

at_exit() {
  cleanups+=("$1")
}

finish() {
  local rc=$? cleanup
  for cleanup in "${cleanups[@]}"; do
    eval "$cleanup" || true
  done
  if [ $rc -ne 0 ]; then
    echo >&2
    echo "$(basename "$0"): FAILED with status $rc in step: $current_step" >&2
  fi
  exit $rc
}
trap finish EXIT
