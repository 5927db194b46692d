#!/usr/bin/env bash
# The DOS executable's MZ header must describe the file as it is: its length,
# no relocations, CS:IP at PSP:0100, and 64 KiB owned in all.
set -euo pipefail
exe=$1
word() { od -An -tu2 -j "$1" -N 2 "$exe" | tr -d ' '; }
size=$(stat -c %s "$exe")
magic=$(head -c 2 "$exe")
fail=0
check() {
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: $2, expected $3"
    fail=1
  else
    echo "ok   $1: $2"
  fi
}
check magic "$magic" MZ
check "bytes in last page" "$(word 2)" $((size % 512))
check pages "$(word 4)" $(((size + 511) / 512))
check relocations "$(word 6)" 0
header=$(($(word 8) * 16))
image_paragraphs=$(((size - header + 15) / 16))
check "paragraphs owned (PSP + image + minimum)" $((16 + image_paragraphs + $(word 10))) 4096
check "maximum allocation" "$(word 12)" "$(word 10)"
check "CS:IP" "$(word 22):$(word 20)" 65520:256
check SS "$(word 14)" 65520
exit $fail
