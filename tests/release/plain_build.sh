#!/usr/bin/env bash
# The README's plain build, on a machine without GoogleTest: it must make the
# command alone and say in one line why the tests are not built.
#   plain_build.sh SOURCE
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$source" -B "$work/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "the configure step failed"; exit 1; }
grep -x -- '-- Tests not built: GoogleTest (libgtest-dev) not found; the command is built alone' \
  "$work/configure.log" || { cat "$work/configure.log"; fail "no line says why the tests are not built"; exit 1; }
cmake --build "$work/build" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the build failed"; exit 1; }
[ -x "$work/build/objtweak" ] || { fail "no build/objtweak"; exit 1; }
if [ -e "$work/build/tests/objtweak_blackbox" ]; then
  fail "the suite was built"
  exit 1
fi
ok "without GoogleTest: build/objtweak alone, and the reason said"
