#!/usr/bin/env bash
# Makes the UTF-8 locales that the Windows name cases run under, into a folder
# that LOCPATH then names, so that no locale of the machine's is needed or
# changed, and checks that each one is in effect there.
#   make_locales.sh DIR LOCALE...
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
dir=$1
shift
mkdir -p "$dir"
for locale in "$@"; do
  [ -d "$dir/$locale.UTF-8" ] || localedef -i "$locale" -f UTF-8 "$dir/$locale.UTF-8"
  charmap=$(LOCPATH=$dir LC_ALL=$locale.UTF-8 locale charmap 2>&1)
  check "$locale.UTF-8 in effect" UTF-8 "$charmap"
done
checks_passed
