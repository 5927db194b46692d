#!/usr/bin/env bash
# Non-ASCII names as a Windows user meets them: in a console, whose code page
# (437, 850) cannot show them, where they must read as written and the code
# page must be left as it was; and through a batch file's %1 in cmd.exe.
#   wine_names.sh WINE OBJTWEAK.EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine=$1 exe=$2
work=$(mktemp -d)
socket=objtweak-names-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$exe" "$work/objtweak.exe"
cyrillic=модуль.obj cjk=模块.obj
for name in "$cyrillic" "$cjk" batch-$cyrillic; do
  bash "$here/../../scripts/make-sample" "$work/$name" >/dev/null
done
# shellcheck source=SCRIPTDIR/../lib.sh
. "$here/../lib.sh"

banner=$'OBJTWEAK\nVersion 1.00 PTF (920211)\nCopyright (c) 2026 The OBJTWEAK developers'
# The three outcomes that show a name, as a console shows them.
outcomes() {
  printf '%s\nRename successfully accomplished.\n' "$banner"
  printf '%s\nOBJTWEAK.EXE has previously been executed on [%s].\n' "$banner" "$1"
  printf 'OBJTWEAK.EXE should only be executed once on [%s].\nOBJTWEAK.EXE terminating.\n' "$1"
  printf '%s\nUnable to open file [missing-%s]\n' "$banner" "$1"
}

# In a console: a tmux pane, read back from the screen.
cat >"$work/console.sh" <<SCRIPT
cd "$work"
for run in "437 $cyrillic" "850 $cjk"; do
  page=\${run%% *} name=\${run#* }
  "$wine" cmd /c "chcp \$page >nul & objtweak.exe \$name & objtweak.exe \$name & objtweak.exe missing-\$name & chcp"
done
echo end of runs
SCRIPT
tmux -L "$socket" new-session -d -x 200 -y 100 "bash '$work/console.sh'; sleep 600"
screen=
for _ in $(seq 600); do
  screen=$(tmux -L "$socket" capture-pane -p -S - | grep -v '^$' || true)
  grep -qx 'end of runs' <<<"$screen" && break
  sleep 0.1
done
expected=$(outcomes "$cyrillic"; echo "Active code page: 437"; outcomes "$cjk"
  echo "Active code page: 850"; echo "end of runs")
check "a console with code pages 437 and 850 shows the names as written, and keeps its code page" \
  "$expected" "$screen"

# Through a batch file, with the name as %1 and the output a pipe: UTF-8.
printf '@objtweak.exe %%1\r\n@echo status %%ERRORLEVEL%%\r\n' >"$work/patch.cmd"
name=batch-$cyrillic
n=$(printf '%s' "$name" | wc -c)
# cmd ends with the last ERRORLEVEL; the transcript says what it was. A run
# that wine fails of itself is made again from the module as it was.
batch() {
  (cd "$work" || exit; runner_retried "$name" -- "$wine" cmd /c patch.cmd "$name" </dev/null || true) |
    tr -d '\r' | grep -v '^$'
}
expected=$(printf '%s\nRename successfully accomplished.\nstatus 0\n' "$banner"
  printf '%s\nOBJTWEAK.EXE has previously been executed on [%s].\n' "$banner" "$name"
  printf 'OBJTWEAK.EXE should only be executed once on [%s].\nOBJTWEAK.EXE terminating.\n' "$name"
  printf 'status %d\n' $((124 + 2 * n)))
actual=$(batch)$'\n'$(batch)
check "cmd.exe runs it from a batch file with the name as %1" "$expected" "$actual"
checks_passed
