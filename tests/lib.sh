# shellcheck shell=bash
# Sourced by the shell suites and scripts: the ok/FAIL report, the README's
# code blocks, the phrases that say why a case did not run, and the count of
# the runs made again after a runner failed of itself.
lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# skip_phrase NAME: the phrase of tests/skips.tsv called NAME.
skip_phrase() {
  awk -F '\t' -v name="$1" '$1 == name { print $2; found = 1 } END { exit !found }' \
    "$lib_dir/skips.tsv"
}

# ok WHAT; fail WHAT [DETAIL...]; check WHAT EXPECTED ACTUAL. Each prints one
# result line; checks_passed ends a suite with its status.
failures=0
ok() {
  echo "ok   $*"
}
fail() {
  echo "FAIL $1"
  shift
  [ $# -eq 0 ] || printf '  %s\n' "$@"
  failures=$((failures + 1))
}
check() {
  if [ "$2" = "$3" ]; then
    ok "$1"
  else
    fail "$1" "expected: $2" "  actual: $3"
  fi
}
checks_passed() {
  [ "$failures" -eq 0 ]
}

# readme_block README LANGUAGE [LINE]: the first ```LANGUAGE block of README,
# or the first that holds a line starting with LINE; fails if there is none.
readme_block() {
  awk -v fence="\`\`\`$2" -v line="${3:-}" '
    $0 == fence { inside = 1; block = ""; next }
    inside && $0 == "```" {
      if (line == "" || index("\n" block, "\n" line) > 0) { printf "%s", block; found = 1; exit }
      inside = 0; next
    }
    inside { block = block $0 "\n" }
    END { exit !found }' "$1"
}

# case_rows: the outcome cases of tests/cases.tsv, one per line, tab between
# label, name, size, field, outcome and status.
case_rows() {
  grep -v '^#' "$lib_dir/cases.tsv"
}

# standin_turn COUNT TIMES COMMAND...: a start of a stand-in for a runner,
# counted in the file COUNT; past its first TIMES starts, the stand-in is
# COMMAND as it is.
standin_turn() {
  local count=$1 times=$2 runs
  shift 2
  runs=$(($(cat "$count" 2>/dev/null || echo 0) + 1))
  echo "$runs" >"$count"
  [ "$runs" -le "$times" ] || exec "$@"
}

# runner_failure STATUS ERRORS: the runner and the line of the file ERRORS
# in which it says, as tests/runner_failures.tsv has it, that it failed of
# itself, for a run that ended with STATUS (128 + n for signal n); nothing,
# and status 1, where no runner said so.
runner_failure() {
  awk -v status="$1" 'FNR == NR {
         if ($0 !~ /^#/ && split($0, row, "\t") == 3) { runner[++n] = row[1]; ends[n] = row[2]; words[n] = row[3] }
         next
       }
       { line[++lines] = $0 }
       END {
         for (i = 1; i <= n; i++) {
           k = split(ends[i], end, ",")
           matched = 0
           for (j = 1; j <= k; j++)
             if (end[j] == "any" || end[j] == status "" || (end[j] == "signal" && status > 128)) matched = 1
           if (!matched) continue
           for (l = 1; l <= lines; l++)
             if (index(line[l], words[i]) > 0) { print runner[i] ": " line[l]; exit 0 }
         }
         exit 1
       }' "$lib_dir/runner_failures.tsv" "$2"
}

# runner_retried FILE... -- COMMAND...: COMMAND's output, standard error and
# status. Where its runner says in its own words that it failed of itself,
# each FILE (the files it may change or delete) is put back as it was, the
# retry is printed on standard error, "RETRY RUNNER: ...", and COMMAND runs
# once more from there. A second such failure, or a failed run whose output
# is not the start of the retry's or that left a FILE otherwise than the
# retry, says so on standard error with both runs and ends with 125.
runner_retried() {
  local given=() kept i said again first status both did
  while [ "$1" != -- ]; do
    given+=("$1")
    shift
  done
  shift
  kept=$(mktemp -d) || return 125
  for i in "${!given[@]}"; do
    [ ! -f "${given[$i]}" ] || cp -p "${given[$i]}" "$kept/before-$i"
  done
  first=0
  "$@" >"$kept/out" 2>"$kept/err" || first=$?
  if ! said=$(runner_failure "$first" "$kept/err"); then
    cat "$kept/out"
    cat "$kept/err" >&2
    rm -rf "$kept"
    return "$first"
  fi
  for i in "${!given[@]}"; do
    if [ -f "$kept/before-$i" ] && ! cmp -s "$kept/before-$i" "${given[$i]}"; then
      if [ -f "${given[$i]}" ]; then cp -p "${given[$i]}" "$kept/failed-$i"; else : >"$kept/gone-$i"; fi
      cp -p "$kept/before-$i" "${given[$i]}"
    fi
  done
  echo "RETRY $said" >&2
  status=0
  "$@" >"$kept/out2" 2>"$kept/err2" || status=$?
  both="  the first run, status $first: $(cat "$kept/out")
    standard error: $(cat "$kept/err")
  the retry, status $status: $(cat "$kept/out2")
    standard error: $(cat "$kept/err2")"
  if again=$(runner_failure "$status" "$kept/err2"); then
    printf '%s\n' "the runner failed of itself twice: $said" "  then $again" "$both" >&2
    rm -rf "$kept"
    return 125
  fi
  did=
  if ! cmp -s "$kept/out" <(head -c "$(wc -c <"$kept/out")" "$kept/out2"); then
    did="its output is not the start of the retry's"
  fi
  for i in "${!given[@]}"; do
    if [ -f "$kept/gone-$i" ] && [ -f "${given[$i]}" ]; then
      did="it deleted ${given[$i]}, which the retry did not"
    elif [ -f "$kept/failed-$i" ] && ! cmp -s "$kept/failed-$i" "${given[$i]}"; then
      did="it left ${given[$i]} otherwise than the retry (offset from 1, its byte, the retry's, in octal):
$(cmp -l "$kept/failed-$i" "${given[$i]}" 2>&1 | head -n 4)"
    fi
  done
  if [ -n "$did" ]; then
    printf '%s\n' "the run that failed with \"$said\" did more than its retry: $did" "$both" >&2
    rm -rf "$kept"
    return 125
  fi
  cat "$kept/out2"
  cat "$kept/err2" >&2
  rm -rf "$kept"
  return "$status"
}

# runner_retries LOG...: one line that counts, by each runner of
# tests/runner_failures.tsv, the retries that the suites printed in these
# CTest logs, each a line "RETRY RUNNER: what it said".
runner_retries() {
  awk 'FNR == NR {
         split($0, row, "\t")
         if ($0 !~ /^#/ && !(row[1] in count)) { count[row[1]] = 0; order[++n] = row[1] }
         next
       }
       /^RETRY [^ :]+: / {
         runner = substr($2, 1, length($2) - 1)
         if (!(runner in count)) order[++n] = runner
         count[runner]++
       }
       END {
         line = "runner retries:"
         for (i = 1; i <= n; i++) line = line (i > 1 ? "," : "") " " order[i] " " count[order[i]]
         print line
       }' "$lib_dir/runner_failures.tsv" "$@"
}
