#!/usr/bin/env bash
# run.sh starts the window in the folder it is run from, with its arguments
# as given there, so that `./run.sh files/g.txt` from another folder opens
# that file: run.sh is copied beside a build step and a program that only
# tell what they were given.
# Usage: run_script_test.sh PATH-TO-RUN.SH
set -euo pipefail
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/gramvik/scripts" "$tree/gramvik/build/default/window" "$tree/elsewhere/files"
cp "$1" "$tree/gramvik/run.sh"
printf '#!/bin/sh\necho "built in $PWD" >&2\n' >"$tree/gramvik/scripts/build.sh"
printf '#!/bin/sh\necho "$PWD"\nfor a in "$@"; do echo "[$a]"; done\n' >"$tree/gramvik/build/default/window/gramvik"
chmod +x "$tree/gramvik/run.sh" "$tree/gramvik/scripts/build.sh" "$tree/gramvik/build/default/window/gramvik"

check() {
  if [ "$1" != "$2" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$2" "$1"
    exit 1
  fi
}

cd "$tree/elsewhere"
check "$(../gramvik/run.sh files/g.txt 'a name with blanks.txt' 2>/dev/null)" \
  "$(printf '%s\n[files/g.txt]\n[a name with blanks.txt]' "$tree/elsewhere")"
check "$(../gramvik/run.sh 2>&1 >/dev/null)" "built in $tree/gramvik"
cd "$tree/gramvik"
check "$(./run.sh)" "$tree/gramvik"
