#!/usr/bin/env bash
# Runs OBJTWEAK.EXE from DOSBox's own shell, as a user would, without the
# runner: first on its own, where ERRORLEVEL must read 0 after the rename and
# exactly 124 + 2n after the second run; then through the shipped batch
# file on a module for each outcome case of cases.tsv, under 8.3 names of
# its own, and on the first one again; last, after a rename, with the
# command gone, where ERRORLEVEL still reads 0 from the rename.
#   dos_batch.sh PATCHALL.BAT OBJTWEAK.EXE
# DOSBox's shell has no FOR, so each file is given to the batch file as the
# FOR line would give it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lib.sh
. "$here/lib.sh"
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
bash "$here/../scripts/make-sample" "$work/c/E.OBJ"
bash "$here/../scripts/make-sample" "$work/want/E.OBJ" 4096 PS2FLBF
expected=
n=0
while IFS=$'\t' read -r label _ size field outcome _; do
  n=$((n + 1))
  name=$(printf 'C%02d.OBJ' "$n")
  bash "$here/../scripts/make-sample" "$work/c/$name" "$size" "$field"
  cp "$work/c/$name" "$work/want/$name"
  verdict="NOT renamed, see above"
  if [ "$outcome" = renamed ]; then
    printf 'BF' | dd of="$work/want/$name" bs=1 seek=2980 conv=notrunc status=none
    verdict=renamed
  fi
  commands+=("command /c patchall ${name,,} >> d:\\log")
  expected+="${name,,}: $verdict ($label)"$'\n'
done < <(case_rows)
commands+=('command /c patchall c01.obj >> d:\log')
expected+="c01.obj: NOT renamed, see above (pending)"
# A rename leaves ERRORLEVEL 0; then the command is gone.
bash "$here/../scripts/make-sample" "$work/c/S.OBJ"
bash "$here/../scripts/make-sample" "$work/want/S.OBJ" 4096 PS2FLBF
bash "$here/../scripts/make-sample" "$work/c/M.OBJ"
cp "$work/c/M.OBJ" "$work/want/M.OBJ"
commands+=('OBJTWEAK.EXE S.OBJ > NUL' 'DEL OBJTWEAK.EXE' 'command /c patchall m.obj >> d:\log')

"$here/dosbox-session" "$work/c" "$work/d" "${commands[@]}"

# Each verdict line with the case it should be of, for the report.
labels=$(printf '%s' "$expected" | sed 's/.* (\(.*\))$/\1/')
verdicts=$(tr -d '\r' <"$work/d/LOG" | grep ': .*renamed' | paste - <(echo "$labels") | sed 's/\t\(.*\)/ (\1)/' || true)
check "the batch file's verdict for each module" "$expected" "$verdicts"
# After a redirection inside a batch file, DOSBox's shell writes to the
# console, not to the log: what the batch file then says is for DOSBox-X's
# suite to check. Here, that no rename is reported and M.OBJ is untouched.
check "the batch file without the command" "" "$(tr -d '\r' <"$work/d/LOG" | grep '^m\.obj' || true)"
check "ERRORLEVEL on its own" $'first run: 0\nsecond run: 134' "$(tr -d '\r' <"$work/d/ALONE" 2>/dev/null || true)"
for file in "$work"/want/*; do
  if cmp -s "$file" "$work/c/$(basename "$file")"; then
    ok "$(basename "$file") afterwards"
  else
    fail "$(basename "$file") afterwards" "$(cmp "$file" "$work/c/$(basename "$file")" 2>&1 || true)"
  fi
done
checks_passed
