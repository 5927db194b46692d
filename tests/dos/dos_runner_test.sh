#!/usr/bin/env bash
# The DOSBox runner must never turn "no status" into a status of 0.
#   dos_runner_test.sh OBJTWEAK.EXE   (with DOSRUN.EXE beside it)
set -uo pipefail
runner="$(cd "$(dirname "$0")" && pwd)/dosbox-run"
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$runner")/../lib.sh"

expect_refusal() {
  local label=$1 why=$2
  shift 2
  local out err rc
  out=$("$@" 2>"$work/err")
  rc=$?
  err=$(<"$work/err")
  if [ $rc -ne 125 ] || [ -n "$out" ] || [[ $err != *"$why"* ]]; then
    fail "$label" "status $rc (expected 125), stdout '$out', stderr '$err' (expected '$why')"
  else
    ok "$label: $err"
  fi
}

# DOSBox stand-ins that cannot start, or end at once without running anything.
mkdir broken quiet
printf '#!/bin/sh\necho "no display" >&2\nexit 3\n' >broken/dosbox
printf '#!/bin/sh\nexit 0\n' >quiet/dosbox
chmod +x broken/dosbox quiet/dosbox
expect_refusal "DOSBox fails" "DOSBox failed with status 3" env PATH="$work/broken:$PATH" "$runner" "$exe" x
expect_refusal "DOSBox runs nothing" "gave no status" env PATH="$work/quiet:$PATH" "$runner" "$exe" x
expect_refusal "DOSBox too slow" "timed out" env OBJTWEAK_DOSBOX_TIMEOUT=0.01 "$runner" "$exe" x
# The command in the helper's place writes no status file.
mkdir fake
cp "$exe" fake/OBJTWEAK.EXE
cp "$exe" fake/DOSRUN.EXE
expect_refusal "no status" "gave no status" "$runner" fake/OBJTWEAK.EXE x
# A command with no helper built beside it.
mkdir alone
cp "$exe" alone/OBJTWEAK.EXE
expect_refusal "no helper" "no helper at" "$runner" alone/OBJTWEAK.EXE x
expect_refusal "tail too long" "126 bytes" "$runner" "$exe" "$(printf 'n%.0s' {1..126})"
expect_refusal "blank in an argument" "blanks" "$runner" "$exe" "a b"
# A fault row whose call never comes must not pass as if it had failed.
expect_refusal "call to fail never made" "never made the call to fail (68:1:5)" \
  env OBJTWEAK_DOS_FAULT=68:1:5 "$runner" "$exe" x
expect_refusal "fault unreadable" "cannot read the fault: 68-1-5" \
  env OBJTWEAK_DOS_FAULT=68-1-5 "$runner" "$exe" x
checks_passed
