# shellcheck shell=bash
# Sourced by the scripts: names each step as it starts, runs the clean-ups
# given to at_exit, and on failure ends with the name of the step that failed.
# Also what they share: the listing check, and where a preset builds.
current_step="setting up"
cleanups=()

step() {
  current_step=$*
  echo
  echo "== $*"
}

# at_exit COMMAND [WORD...]: runs it as the script ends, with the words as
# they are now.
at_exit() {
  cleanups+=("$(printf '%q ' "$@")")
}

finish() {
  local rc=$? cleanup
  for cleanup in "${cleanups[@]}"; do
    eval "$cleanup" 2>/dev/null || true
  done
  if [ $rc -ne 0 ]; then
    echo >&2
    echo "$(basename "$0"): FAILED with status $rc in step: $current_step" >&2
  fi
  exit $rc
}
trap finish EXIT

# lists_exactly WHAT EXPECTED...: stdin holds exactly the EXPECTED lines.
lists_exactly() {
  local what=$1 actual expected
  shift
  actual=$(sort)
  expected=$(printf '%s\n' "$@" | sort)
  if [ "$actual" != "$expected" ]; then
    printf '%s holds:\n%s\nexpected:\n%s\n' "$what" "$actual" "$expected"
    exit 1
  fi
  echo "ok   $what: $(echo "$actual" | tr '\n' ' ')"
}

# binary_dir PRESET: the build folder of a preset of CMakePresets.json.
binary_dir() {
  if [ "$1" = native ]; then echo build; else echo "build-$1"; fi
}
