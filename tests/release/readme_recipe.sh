#!/usr/bin/env bash
# Runs the README's objtweak-once recipe, as the README gives it, against the
# built command: a rename and a second run both count as done, and every
# other outcome keeps its status, even where that status equals the one of a
# second run. Then its Makefile rules, and its dd line that reads the field.
#   readme_recipe.sh README.md OBJTWEAK [RUNNER...]
# With a RUNNER, such as an emulator, `objtweak` runs the command through it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../lib.sh
. "$here/../lib.sh"
readme=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") exe=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
if [ $# -eq 0 ]; then
  ln -s "$exe" "$work/bin/objtweak"
else
  # A run that the runner fails of itself is made again, from the module as
  # it was.
  printf "#!/usr/bin/env bash\n. %q\nrunner_retried \"\$1\" -- %s \"\$@\"\n" "$here/../lib.sh" \
    "$(printf '%q ' "$@" "$exe")" >"$work/bin/objtweak"
  chmod +x "$work/bin/objtweak"
fi
readme_block "$readme" sh '# objtweak-once FILE' >"$work/bin/objtweak-once" ||
  { echo "no objtweak-once recipe in $readme"; exit 1; }
chmod +x "$work/bin/objtweak-once"
export PATH="$work/bin:$PATH"
cd "$work" || exit 1
bash "$here/../../scripts/make-sample" pending.obj
cp pending.obj done.obj
objtweak done.obj >/dev/null || { echo "FAIL the first rename of done.obj: status $?"; exit 1; }
head -c 3000 /dev/zero >data.obj
# 155 bytes: a missing file's status, 23 + 155 = 178, is also that of a second
# run, (124 + 2 * 155) mod 256.
long=$(printf './%.0s' $(seq 74))nnnnnnn
# 66 bytes: a second run's status wraps to 0, which the command makes 255.
wraps=$(printf './%.0s' $(seq 29))nnnnnnnn
cp done.obj nnnnnnnn
# 155 bytes again, missing, and holding the last line of a second run's message.
decoy=$'x\nOBJTWEAK.EXE terminating.\n'$(printf 'p%.0s' $(seq 123)).OBJ

expect() {
  local name=$1 status=$2 got
  objtweak-once "$name" >/dev/null 2>"$work/err"
  got=$?
  grep '^RETRY ' "$work/err"
  if [ "$got" -ne "$status" ]; then
    fail "objtweak-once $name: status $got, expected $status" "it said: $(cat "$work/err")"
  else
    ok "objtweak-once ${name:0:40}: $got"
  fi
}
expect pending.obj 0
expect pending.obj 0
expect done.obj 0
expect "$wraps" 0
expect data.obj $((49 + 8))
expect missing.obj $((23 + 11))
expect "$long" 178
expect "$decoy" 178

# The Makefile rules, as the README gives them, on either case of the suffix.
readme_block "$readme" make >Makefile || { echo "no Makefile rules in $readme"; exit 1; }
grep -q '^%.patched: %.OBJ' Makefile || { echo "no Makefile rule for .OBJ in $readme"; exit 1; }
bash "$here/../../scripts/make-sample" KLMOD.OBJ
cp KLMOD.OBJ klmod.obj
# A blank, where the first word is another module, and a leading dash.
cp KLMOD.OBJ 'KLMOD.OBJ x.obj'
cp KLMOD.OBJ ./-x.obj

# The README's way to read the field, which must show it and write nothing.
look=$(readme_block "$readme" sh 'dd if=KLMOD.OBJ ') || { echo "no dd line in $readme"; exit 1; }
looks() {
  cp KLMOD.OBJ before.obj
  check "the README's dd line on a module whose field reads $1" "$1" "$(sh -c "$look")"
  cmp -s KLMOD.OBJ before.obj || fail "the README's dd line changed KLMOD.OBJ"
}
looks PS2FLAG
for pass in first again; do
  flags=
  [ $pass = first ] || flags=-B
  make -s $flags -- KLMOD.patched klmod.patched 'KLMOD.OBJ x.patched' -x.patched >make.log 2>&1
  made=$?
  grep '^RETRY ' make.log
  fields=$(for m in KLMOD.OBJ klmod.obj 'KLMOD.OBJ x.obj' -x.obj; do
    [ -e "${m%.*}.patched" ] || printf 'no %s; ' "${m%.*}.patched"
    printf '%s %s; ' "$m" "$(dd if="./$m" bs=1 skip=2975 count=7 status=none)"
  done)
  want='KLMOD.OBJ PS2FLBF; klmod.obj PS2FLBF; KLMOD.OBJ x.obj PS2FLBF; -x.obj PS2FLBF; '
  if [ $made -eq 0 ] && [ "$fields" = "$want" ]; then
    ok "make of four modules, $pass: each renamed"
  else
    fail "make of four modules, $pass" "status $made, $fields
$(cat make.log)"
  fi
done
looks PS2FLBF
checks_passed
