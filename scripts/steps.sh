# shellcheck shell=bash
# Sourced by the scripts: names each step as it starts, runs the clean-ups
# given to at_exit, and on failure ends with the name of the step that failed.
# Also what they share: the listing check, where a preset builds, the
# package presets, and how an artifact is listed and unpacked.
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

# package_presets: each package preset, its configure preset and what it
# makes, one line each.
package_presets() {
  cmake -P "$(dirname "${BASH_SOURCE[0]}")/../cmake/package-presets.cmake"
}

# pack SOURCE PACKAGE OUT: makes the artifact of the package preset PACKAGE
# from the source folder SOURCE's build, into OUT, and prints its path;
# fails unless it made exactly one.
pack() {
  local made
  mkdir -p "$3"
  (cd "$1" && cpack --preset "$2" -B "$3") >"$3/cpack.log" || { cat "$3/cpack.log" >&2; return 1; }
  # The External generator also lists its own description of the package.
  made=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$3/cpack.log" | grep -v '\.json$' || true)
  if [ -z "$made" ] || [ "$(wc -l <<<"$made")" -ne 1 ]; then
    echo "$2 made, not one artifact: $made" >&2
    return 1
  fi
  echo "$made"
}

# unpack ARTIFACT FOLDER: the files of a zip, tarball or Debian package in
# FOLDER; any other artifact is one file, copied there.
unpack() {
  mkdir -p "$2"
  case $1 in
  *.zip) unzip -q "$1" -d "$2" ;;
  *.tar.gz) tar -xzf "$1" -C "$2" ;;
  *.deb) dpkg-deb -x "$1" "$2" ;;
  *) cp "$1" "$2/" ;;
  esac
}

# listing ARTIFACT: the names of the files it holds, one a line, sorted.
listing() {
  case $1 in
  *.zip) unzip -Z1 "$1" | grep -v '/$' ;;
  *.tar.gz) tar -tzf "$1" | grep -v '/$' ;;
  *.deb) dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' ;;
  *) basename "$1" ;;
  esac | LC_ALL=C sort
}
