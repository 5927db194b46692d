#!/usr/bin/env bash
# Runs OBJTWEAK.EXE from DOSBox's own shell, as a user would, without the
# runner: first on its own, where ERRORLEVEL must read 0 after the rename and
# exactly 124 + 2n after the second run; then through the README's batch
# file on three modules (pending, already renamed, too short) and the
# pending one again.
#   dos_batch.sh README.md OBJTWEAK.EXE
# DOSBox's shell has no FOR, so each file is given to the batch file as the
# FOR line would give it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
readme=$1 exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c" "$work/d"
sed -n '/^```bat$/,/^```$/p' "$readme" | sed '1d;$d' | sed 's/$/\r/' >"$work/c/PATCHALL.BAT"
grep -q 'FOR %%F IN (\*.OBJ) DO' "$work/c/PATCHALL.BAT" || { echo "no batch file in $readme"; exit 1; }
cp "$exe" "$work/c/OBJTWEAK.EXE"
bash "$here/../scripts/make-sample" "$work/c/A.OBJ"
sed 's/PS2FLAG/PS2FLBF/' "$work/c/A.OBJ" >"$work/c/B.OBJ"
head -c 100 "$work/c/A.OBJ" >"$work/c/C.OBJ"
cp "$work/c/A.OBJ" "$work/pending"
cp "$work/c/B.OBJ" "$work/done"

cp "$work/c/A.OBJ" "$work/c/E.OBJ"
"$here/dosbox-session" "$work/c" "$work/d" \
  'OBJTWEAK.EXE E.OBJ > NUL' \
  'IF NOT ERRORLEVEL 1 ECHO first run: 0> d:\alone' \
  'OBJTWEAK.EXE E.OBJ > NUL' \
  'IF ERRORLEVEL 134 IF NOT ERRORLEVEL 135 ECHO second run: 134>> d:\alone' \
  'command /c patchall a.obj > d:\log' \
  'command /c patchall b.obj >> d:\log' \
  'command /c patchall c.obj >> d:\log' \
  'command /c patchall a.obj >> d:\log'

verdicts=$(tr -d '\r' <"$work/d/LOG" | grep ': .*renamed' || true)
expected='a.obj: renamed
b.obj: NOT renamed, see above
c.obj: NOT renamed, see above
a.obj: NOT renamed, see above'
if [ "$verdicts" != "$expected" ]; then
  printf 'expected:\n%s\nactual:\n%s\nwhole log:\n' "$expected" "$verdicts"
  cat "$work/d/LOG"
  exit 1
fi
alone=$(tr -d '\r' <"$work/d/ALONE" 2>/dev/null || true)
if [ "$alone" != $'first run: 0\nsecond run: 134' ]; then
  printf 'on its own, ERRORLEVEL said:\n%s\nexpected first run: 0, second run: 134\n' "$alone"
  exit 1
fi
cmp "$work/c/E.OBJ" "$work/done"
cmp "$work/c/A.OBJ" "$work/done"
cmp "$work/c/B.OBJ" "$work/done"
echo "ERRORLEVEL on its own, batch file verdicts and files as expected"
