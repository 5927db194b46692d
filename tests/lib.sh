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
