#!/usr/bin/env bash
# The DOS executable's MZ header must describe the file as it is: its length,
# no relocations, CS:IP at PSP:0100, and 64 KiB owned in all.
set -euo pipefail
exe=$1
word() { od -An -tu2 -j "$1" -N 2 "$exe" | tr -d ' '; }
size=$(stat -c %s "$exe")
magic=$(head -c 2 "$exe")
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
check magic MZ "$magic"
check "bytes in last page" $((size % 512)) "$(word 2)"
check pages $(((size + 511) / 512)) "$(word 4)"
check relocations 0 "$(word 6)"
header=$(($(word 8) * 16))
image_paragraphs=$(((size - header + 15) / 16))
check "paragraphs owned (PSP + image + minimum)" 4096 $((16 + image_paragraphs + $(word 10)))
check "maximum allocation" "$(word 10)" "$(word 12)"
check "CS:IP" 65520:256 "$(word 22):$(word 20)"
check SS 65520 "$(word 14)"
checks_passed
