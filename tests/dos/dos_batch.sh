#!/usr/bin/env bash
# Runs OBJTWEAK.EXE from DOSBox's own shell, as a user would, without the
# runner: first on its own, where ERRORLEVEL must read 0 after the rename and
# exactly 124 + 2n after the second run; then through the shipped batch
# file on a module for each outcome case of cases.tsv, under 8.3 names of
# its own, and on the first one again; last, with the command gone, after a
# rename, where ERRORLEVEL still reads 0 from it, and after a refusal, where
# it reads 134. Each module afterwards must be as the command leaves it.
#   dos_batch.sh PATCHALL.BAT OBJTWEAK.EXE
# DOSBox's shell has no FOR, so each file is given to the batch file as the
# FOR line would give it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../lib.sh
. "$here/../lib.sh"
batch=$1 exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c" "$work/d" "$work/want"
cp "$batch" "$work/c/PATCHALL.BAT"
grep -q 'FOR %%F IN (\*.OBJ) DO' "$batch" || { echo "no FOR line in $batch"; exit 1; }
cp "$exe" "$work/c/OBJTWEAK.EXE"

commands=(
  'OBJTWEAK.EXE E.OBJ > NUL'
  'IF NOT ERRORLEVEL 1 ECHO first run: 0> d:\alone'
  'OBJTWEAK.EXE E.OBJ > NUL'
  'IF ERRORLEVEL 134 IF NOT ERRORLEVEL 135 ECHO second run: 134>> d:\alone'
)
bash "$here/../../scripts/make-sample" "$work/c/E.OBJ"
bash "$here/../../scripts/make-sample" "$work/want/E.OBJ" 4096 PS2FLBF
n=0
while IFS=$'\t' read -r _ _ size field outcome _; do
  n=$((n + 1))
  name=$(printf 'C%02d.OBJ' "$n")
  bash "$here/../../scripts/make-sample" "$work/c/$name" "$size" "$field"
  cp "$work/c/$name" "$work/want/$name"
  if [ "$outcome" = renamed ]; then
    printf 'BF' | dd of="$work/want/$name" bs=1 seek=2980 conv=notrunc status=none
  fi
  commands+=("command /c patchall ${name,,}")
done < <(case_rows)
commands+=('command /c patchall c01.obj')
# A rename leaves ERRORLEVEL 0; then the command is gone.
bash "$here/../../scripts/make-sample" "$work/c/S.OBJ"
bash "$here/../../scripts/make-sample" "$work/want/S.OBJ" 4096 PS2FLBF
bash "$here/../../scripts/make-sample" "$work/c/M.OBJ"
cp "$work/c/M.OBJ" "$work/want/M.OBJ"
commands+=('OBJTWEAK.EXE S.OBJ > NUL' 'DEL OBJTWEAK.EXE' 'command /c patchall m.obj')
# A refusal leaves 134 (R.OBJ renamed before), from a copy of the command
# that the batch file cannot reach; the command is still gone.
cp "$exe" "$work/d/OBJTWEAK.EXE"
bash "$here/../../scripts/make-sample" "$work/c/R.OBJ" 4096 PS2FLBF
cp "$work/c/R.OBJ" "$work/want/R.OBJ"
bash "$here/../../scripts/make-sample" "$work/c/N.OBJ"
cp "$work/c/N.OBJ" "$work/want/N.OBJ"
commands+=('d:\OBJTWEAK.EXE R.OBJ > NUL' 'IF ERRORLEVEL 134 IF NOT ERRORLEVEL 135 ECHO 134> d:\left'
  'command /c patchall n.obj')

"$here/dosbox-session" "$work/c" "$work/d" "${commands[@]}"

# The batch file's own lines are DOSBox-X's suite's to read: after the
# redirection inside it, DOSBox's shell writes them to the screen, not to
# the log. Here, each module afterwards, the command missing included.
check "ERRORLEVEL on its own" $'first run: 0\nsecond run: 134' "$(tr -d '\r' <"$work/d/ALONE" 2>/dev/null || true)"
check "ERRORLEVEL after the refusal" 134 "$(tr -d '\r ' <"$work/d/LEFT" 2>/dev/null || true)"
for file in "$work"/want/*; do
  if cmp -s "$file" "$work/c/$(basename "$file")"; then
    ok "$(basename "$file") afterwards"
  else
    fail "$(basename "$file") afterwards" "$(cmp "$file" "$work/c/$(basename "$file")" 2>&1 || true)"
  fi
done
checks_passed
