#!/usr/bin/env bash
# The bash completion of gramvik-check, case by case: the words typed so
# far, and the completions offered for the last of them.
# Usage: completion_test.sh COMPLETION
set -euo pipefail
completion=$1

# compopt works only while bash is completing: the options it would set
# are not what these cases check.
compopt() { :; }
# shellcheck source=/dev/null
source "$completion"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
mkdir diagrams 'my grammars'
touch grammar.txt example.txt

# expected completions (sorted, one space between) | the words typed
cases=(
  '--encoding|gramvik-check --enc'
  '--diagrams --diagrams-page|gramvik-check --d'
  '--diagrams-page|gramvik-check --diagrams-'
  'utf-8 windows-1251|gramvik-check --encoding '
  'utf-8|gramvik-check --encoding u'
  'utf-8 windows-1251|gramvik-check --encoding ='
  'utf-8|gramvik-check --encoding = u'
  'gnu|gramvik-check --format '
  '|gramvik-check --threads '
  '|gramvik-check --start '
  'diagrams my grammars|gramvik-check --diagrams '
  'my grammars|gramvik-check --diagrams my'
  'grammar.txt|gramvik-check --diagrams-page g'
  'diagrams example.txt grammar.txt my grammars|gramvik-check '
  'grammar.txt|gramvik-check --json g'
  'grammar.txt|gramvik-check --analyze --start S g'
)

failed=0
for case in "${cases[@]}"; do
  expected=${case%%|*}
  typed=${case#*|}
  read -ra COMP_WORDS <<<"$typed"
  # A word left empty: the cursor stands after a blank.
  [[ $typed == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _gramvik_check
  offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
  if [[ $offered != "$expected" ]]; then
    echo "after '$typed': offered '$offered', expected '$expected'" >&2
    failed=1
  fi
done
exit $failed
