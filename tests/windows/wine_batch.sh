#!/usr/bin/env bash
# The README's PATCHALL.BAT under cmd.exe: every module in the folder; then,
# after a rename has left ERRORLEVEL 0, with the command gone, where cmd.exe
# answers 9009 and nothing may be reported renamed. Then the README's loop
# for cmd, in a .bat: *.obj also matches a longer extension through its short
# name, which the loop must leave alone.
#   wine_batch.sh README.md WINE OBJTWEAK.EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../lib.sh
. "$here/../lib.sh"
readme=$1 wine=$2 exe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
readme_block "$readme" bat | sed 's/$/\r/' >"$work/PATCHALL.BAT" ||
  { echo "no batch file in $readme"; exit 1; }
cp "$exe" "$work/OBJTWEAK.EXE"
sample() { bash "$here/../../scripts/make-sample" "$work/$1" 4096 "$2"; }
field() { dd if="$work/$1" bs=1 skip=2975 count=7 status=none; }
# The batch file's own lines, without the command's. A run that wine fails
# of itself is made again from the folder's files as they were.
verdicts() {
  (cd "$work" || exit; runner_retried ./* -- "$wine" cmd /c "$1" </dev/null || true) |
    tr -d '\r' | grep -E ': (NOT )?renamed|did not run' | sort
}
sample A.OBJ PS2FLAG
sample B.OBJ PS2FLBF
check "every module in the folder" $'A.OBJ: renamed\nB.OBJ: NOT renamed, see above' \
  "$(verdicts PATCHALL.BAT)"
sample S.OBJ PS2FLAG
sample M.OBJ PS2FLAG
check "after a rename, without the command" \
  $'M.OBJ: NOT renamed\nOBJTWEAK.EXE did not run: put it in this folder or on PATH.' \
  "$(verdicts 'OBJTWEAK.EXE S.OBJ >NUL & DEL OBJTWEAK.EXE & PATCHALL.BAT M.OBJ')"
check "the fields afterwards: A, B, S renamed, M not" "PS2FLBF PS2FLBF PS2FLBF PS2FLAG" \
  "$(field A.OBJ) $(field B.OBJ) $(field S.OBJ) $(field M.OBJ)"

rm "$work"/*.OBJ
{ echo '@ECHO OFF'; readme_block "$readme" cmd | grep '^FOR ' | sed 's/%/%%/g'; } | sed 's/$/\r/' \
  >"$work/LOOP.BAT" || { echo "no FOR loop in $readme's cmd block"; exit 1; }
cp "$exe" "$work/objtweak.exe"
sample P.obj PS2FLAG
sample D.OBJ PS2FLBF
sample K.objbak PS2FLAG
check "the README's cmd loop: each .obj, nothing else" $'D.OBJ: NOT renamed\nP.obj: renamed' \
  "$(verdicts 'LOOP.BAT')"
check "the fields afterwards: P renamed, K.objbak untouched" "PS2FLBF PS2FLAG" \
  "$(field P.obj) $(field K.objbak)"
checks_passed
