#!/usr/bin/env bash
# gramvik-check's manual page and its bash completion name the options
# that its help names, no more and no fewer.
# Usage: options_documented.sh GRAMVIK_CHECK MANUAL_PAGE COMPLETION
set -euo pipefail
program=$1 page=$2 completion=$3

# An option stands after a blank, a comma or "[", as in "-h,--help".
in_help=$("$program" --help | grep -oE -- '(^|[][ ,])--?[a-z][a-z0-9-]*' | sed 's/^[][ ,]//' | sort -u)
# In the page a minus sign is written \-.
in_page=$(grep -oE -- '(^|[][ "(])(\\-){1,2}[a-z][a-z0-9]*(\\-[a-z0-9]+)*' "$page" |
  sed 's/^[][ "(]//; s/\\-/-/g' | sort -u)
compopt() { :; }
# shellcheck source=/dev/null
source "$completion"
COMP_WORDS=(gramvik-check -)
COMP_CWORD=1
_gramvik_check
in_completion=$(printf '%s\n' "${COMPREPLY[@]}" | sort -u)

failed=0
compare() {
  local name=$1 listed=$2 where=$3
  local option
  for option in $(comm -23 <(echo "$in_help") <(echo "$listed")); do
    echo "$option is in gramvik-check --help but not in $name: add it to $where" >&2
    failed=1
  done
  for option in $(comm -13 <(echo "$in_help") <(echo "$listed")); do
    echo "$option is in $name but not in gramvik-check --help" >&2
    failed=1
  done
}
compare "the manual page" "$in_page" "$page, under ПАРАМЕТРЫ"
compare "the completion" "$in_completion" "the options of $completion"
exit $failed
